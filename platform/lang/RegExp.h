#pragma once

#include "platform/lang/NativeObject.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

struct pcre2_real_code_8;
struct pcre2_real_match_data_8;

namespace platform::lang {

// A regular expression with the runtime's (ECMAScript) meaning, compiled once on
// PCRE2 in UTF mode. Flags: "g" global, "i" ignoreCase, "m" multiline, "s" dotall
// (a dot also matches line terminators), "x" extended (white space and #-comments
// in the pattern are ignored); other letters are ignored.
//
// Every position seen from outside (lastIndex, a match's index) counts UTF-16 code
// units, as the runtime does; the text itself stays UTF-8. Invalid UTF-8 in a
// subject never matches but is no error.
//
// NOTE: the last match lives in match data owned by this object and reused by every
// call, so the group offsets read after find() are only good until the next search.
class RegExp : public NativeObject {
  public:
    // Throws SyntaxError when the pattern is malformed.
    explicit RegExp(std::string_view source, std::string_view flags = {});
    static RegExpPtr make(std::string_view source, std::string_view flags = {}) {
        return std::make_shared<RegExp>(source, flags);
    }
    ~RegExp() override;
    RegExp(const RegExp&) = delete;
    RegExp& operator=(const RegExp&) = delete;

    const std::string& source() const { return mSource; }
    bool global() const { return mGlobal; }
    bool ignoreCase() const { return mIgnoreCase; }
    bool multiline() const { return mMultiline; }
    bool dotall() const { return mDotall; }
    bool extended() const { return mExtended; }
    uint32_t lastIndex() const { return mLastIndex; }
    void setLastIndex(uint32_t index) { mLastIndex = index; }

    // Null, or an Array of the match and its groups (undefined for a group that took
    // no part) with the named members "index" and "input". A global expression starts
    // at lastIndex and moves it past the match, or back to 0 when nothing matched.
    Value exec(std::string_view text);
    bool test(std::string_view text);

    // "/source/flags".
    std::string toString() const override;

    // Byte-level search for the string helpers: finds the first match that starts at
    // or after byte `start` (a character boundary), ignoring lastIndex. Throws Error
    // when the search gives up (a pattern that backtracks without end).
    bool find(std::string_view text, size_t start);
    // Groups of the pattern, not counting the whole match.
    size_t groupCount() const { return mGroupCount; }
    // Byte offsets of group `i` (0: the whole match) of the last successful find;
    // npos for a group that took no part.
    size_t groupStart(size_t i) const;
    size_t groupEnd(size_t i) const;
    // The group's text, or undefined when it took no part.
    Value groupValue(std::string_view text, size_t i) const;

    const ClassInfo& classInfo() const override { return staticClassInfo(); }
    static ClassInfo& staticClassInfo();
    // Fills the by-name table; the platform's class list calls it.
    static void registerClass();

    static constexpr size_t npos = static_cast<size_t>(-1);

  private:
    // Searches from lastIndex (global) or from the start, moving lastIndex as exec does.
    bool searchFromLastIndex(std::string_view text);

    struct CodeDeleter {
        void operator()(pcre2_real_code_8* code) const;
    };
    struct MatchDataDeleter {
        void operator()(pcre2_real_match_data_8* data) const;
    };

    std::string mSource;
    bool mGlobal = false;
    bool mIgnoreCase = false;
    bool mMultiline = false;
    bool mDotall = false;
    bool mExtended = false;
    uint32_t mLastIndex = 0;
    size_t mGroupCount = 0;
    // Groups of the last match that PCRE2 reported as set; those past it are unset.
    size_t mMatchedPairs = 0;
    std::unique_ptr<pcre2_real_code_8, CodeDeleter> mCode;
    std::unique_ptr<pcre2_real_match_data_8, MatchDataDeleter> mMatch;
};

} // namespace platform::lang
