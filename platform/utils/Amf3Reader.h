#pragma once

#include "platform/lang/Value.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform::utils {

// Decodes one AMF 3 value from bytes that may be hostile: every read is bounds
// checked (running out throws EOFError), counts are checked against the bytes
// left before anything is allocated, references must point at entries already
// read, the text that references repeat is limited (amf3::kTextAllowance), and
// nesting is limited to amf3::kMaxDepth. Any other fault throws
// lang::Error with a message saying what was wrong and where.
//
// A typed object whose alias is registered comes back as an instance of that
// class (made by its factory), its members set by name: members the class does
// not have are dropped unless the class is dynamic. An unknown alias gives a
// plain Object whose className() keeps the alias, so writing it again gives the
// same alias. Data that refers back to an object that encloses it (a cycle) is
// refused, as reference-counted values could not free it.
class Amf3Reader {
  public:
    explicit Amf3Reader(std::span<const uint8_t> bytes);

    lang::Value read();
    // Bytes consumed so far.
    size_t position() const { return mPos; }

  private:
    struct Traits {
        std::string className;
        bool dynamic = false;
        std::vector<std::string> sealed;
        // The length of the sealed names together, which every object of the class copies.
        size_t sealedText = 0;
    };

    [[noreturn]] void corrupt(const std::string& what) const;
    uint8_t readByte();
    const uint8_t* take(size_t n);
    size_t remaining() const { return mIn.size() - mPos; }
    uint32_t readU29();
    double readDouble();
    std::string readString();
    // Counts `bytes` of text built against what the input allows.
    void spendText(size_t bytes);
    // Checks that `count` items of at least `itemSize` bytes each can still follow.
    void checkCount(uint32_t count, size_t itemSize) const;

    lang::Value readValue();
    lang::Value reference(uint32_t u29);
    size_t enter(lang::Value value);
    lang::Value readArray();
    lang::Value readObject();
    lang::Value readVector(uint8_t marker);
    std::shared_ptr<const Traits> readTraits(uint32_t u29);

    std::span<const uint8_t> mIn;
    size_t mPos = 0;
    int mDepth = 0;
    std::vector<std::string> mStrings;
    std::vector<lang::Value> mObjects;
    // Parallel to mObjects: whether that object is still being read.
    std::vector<bool> mOpen;
    std::vector<std::shared_ptr<const Traits>> mTraits;
    // Array slots that sparse indices may still create; past it, an index is kept
    // as a named member instead, so a few bytes cannot demand gigabytes.
    size_t mSparseBudget = 1u << 20;
    size_t mTextBudget;
};

} // namespace platform::utils
