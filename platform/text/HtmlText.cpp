/*
 * Turns text field markup into a TextModel of styled text and writes such a model back as markup.
 * Reading walks the input once: plain characters gather in a pending string, and a recognised tag
 * first flushes that string in the style on top of a stack, then pushes a style, pops some or adds
 * a line break. Entities are decoded at the flush, after white space was condensed. Writing goes
 * paragraph by paragraph and cuts the model's runs to each paragraph's range.
 */
#include "platform/text/HtmlText.h"

#include "platform/lang/NumberFormat.h"
#include "platform/lang/Utf16.h"
#include "platform/text/TextModel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace platform::text {

using lang::NumberFormat;

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    // The lambda takes unsigned char because tolower is undefined for the negative values a plain
    // char can hold.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

struct Tag {
    std::string name; // lower case
    bool closing = false;
    bool selfClosing = false;
    std::vector<std::pair<std::string, std::string>> attributes; // names in lower case

    // Returns the first match, so of a repeated attribute the earliest counts. The pointer leads
    // into this tag and is valid only while the tag lives unchanged.
    const std::string* attribute(std::string_view n) const {
        for (auto& [k, v] : attributes)
            if (k == n) return &v;
        return nullptr;
    }
};

// An ampersand that starts no known entity is copied alone and the scan goes on behind it, so
// "&foo;" comes out as it went in.
std::string decodeEntities(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        size_t semi = s.find(';', i);
        // A semicolon further than ten bytes away is not taken as the entity's end; in
        // "&#x10FFFF;" it is nine bytes away.
        if (semi == std::string_view::npos || semi - i > 10) {
            out += '&';
            continue;
        }
        std::string name = lower(s.substr(i + 1, semi - i - 1));
        char32_t cp = 0;
        if (name == "lt")
            cp = '<';
        else if (name == "gt")
            cp = '>';
        else if (name == "amp")
            cp = '&';
        else if (name == "quot")
            cp = '"';
        else if (name == "apos")
            cp = '\'';
        else if (name == "nbsp")
            cp = 0xA0;
        else if (name.size() > 1 && name[0] == '#') {
            bool hex = name[1] == 'x';
            std::string digits = name.substr(hex ? 2 : 1);
            // Eight digits at most keep the value within 32 bits (FFFFFFFF at the top), and
            // checking each digit first means stoul finds no sign, no blank and no reason to
            // throw.
            bool ok = !digits.empty() && digits.size() <= 8 &&
                      std::all_of(digits.begin(), digits.end(), [hex](unsigned char c) {
                          return hex ? std::isxdigit(c) : std::isdigit(c);
                      });
            if (ok) cp = char32_t(std::stoul(digits, nullptr, hex ? 16 : 10));
        }
        // Zero doubles as the mark for "not recognised", so "&#0;" also stays as plain text.
        if (cp == 0) {
            out += '&';
            continue;
        }
        lang::Utf16::appendUtf8(out, cp);
        // The loop's own increment then steps past the semicolon.
        i = semi;
    }
    return out;
}

// Reads the tag that starts at html[i] == '<'; false when it is not one.
bool readTag(std::string_view html, size_t& i, Tag& tag) {
    // The scan moves a copy of the position; `i` changes only when the closing '>' is reached, so
    // after a false return the caller can still treat the '<' as text.
    size_t j = i + 1;
    if (j < html.size() && html[j] == '/') {
        tag.closing = true;
        ++j;
    }
    size_t nameStart = j;
    while (j < html.size() &&
           (std::isalnum(static_cast<unsigned char>(html[j])) || html[j] == '_' || html[j] == '-'))
        ++j;
    // In "a < b" a space follows the bracket, no name is found, and the bracket stays text.
    if (j == nameStart) return false;
    tag.name = lower(html.substr(nameStart, j - nameStart));
    while (j < html.size()) {
        while (j < html.size() && isSpace(html[j]))
            ++j;
        if (j >= html.size()) return false;
        if (html[j] == '>') {
            i = j + 1;
            return true;
        }
        // A slash between attributes counts wherever it stands, not just before '>'.
        if (html[j] == '/') {
            tag.selfClosing = true;
            ++j;
            continue;
        }
        size_t ks = j;
        while (j < html.size() && !isSpace(html[j]) && html[j] != '=' && html[j] != '>' && html[j] != '/')
            ++j;
        std::string key = lower(html.substr(ks, j - ks));
        std::string value;
        while (j < html.size() && isSpace(html[j]))
            ++j;
        if (j < html.size() && html[j] == '=') {
            ++j;
            while (j < html.size() && isSpace(html[j]))
                ++j;
            if (j < html.size() && (html[j] == '"' || html[j] == '\'')) {
                char q = html[j++];
                size_t vs = j;
                while (j < html.size() && html[j] != q)
                    ++j;
                // A quote that is not closed before the input ends makes the whole tag unreadable.
                if (j >= html.size()) return false;
                value = decodeEntities(html.substr(vs, j - vs));
                ++j;
            } else {
                size_t vs = j;
                // A slash does not end an unquoted value, so href=a/b gives "a/b".
                while (j < html.size() && !isSpace(html[j]) && html[j] != '>')
                    ++j;
                value = decodeEntities(html.substr(vs, j - vs));
            }
        }
        if (key.empty()) return false;
        tag.attributes.emplace_back(std::move(key), std::move(value));
    }
    return false;
}

double number(const std::string& s, double fallback) {
    double v = NumberFormat::parseFloat(s);
    return std::isnan(v) ? fallback : v;
}

// `s` arrives as a copy of the enclosing style, so whatever the tag does not mention is inherited.
// A name matching no branch leaves the style as it was.
void applyTag(const Tag& tag, TextStyle& s) {
    if (tag.name == "b") {
        s.bold = true;
    } else if (tag.name == "i") {
        s.italic = true;
    } else if (tag.name == "u") {
        s.underline = true;
    } else if (tag.name == "p" || tag.name == "li") {
        if (auto* a = tag.attribute("align")) s.align = lower(*a);
        // Set both ways, so a <p> nested in an <li> is not bulleted.
        s.bullet = tag.name == "li";
    } else if (tag.name == "font") {
        if (auto* a = tag.attribute("face")) s.font = *a;
        if (auto* a = tag.attribute("size")) {
            // A leading sign makes the size an offset: "+2" inside size 12 gives 14, while "20"
            // gives 20. Unreadable text leaves the size alone in both cases, through a fallback of
            // 0 or of the current size.
            bool relative = !a->empty() && (a->front() == '+' || a->front() == '-');
            double v = number(*a, relative ? 0 : s.size);
            s.size = relative ? s.size + v : v;
        }
        if (auto* a = tag.attribute("color")) {
            std::string c = *a;
            // "#FF8000" becomes "0xFF8000" so that the number parser can read it as hexadecimal.
            if (!c.empty() && c[0] == '#') c = "0x" + c.substr(1);
            double v = NumberFormat::parseNumber(c);
            if (!std::isnan(v)) s.color = uint32_t(int64_t(v)) & 0xFFFFFF;
        }
        if (auto* a = tag.attribute("letterspacing")) s.letterSpacing = number(*a, s.letterSpacing);
        if (auto* a = tag.attribute("kerning")) s.kerning = number(*a, 0) != 0;
    } else if (tag.name == "a") {
        if (auto* a = tag.attribute("href")) s.url = *a;
        if (auto* a = tag.attribute("target")) s.target = *a;
    } else if (tag.name == "textformat") {
        auto set = [&](const char* name, double& field) {
            if (auto* a = tag.attribute(name)) field = number(*a, field);
        };
        set("leftmargin", s.leftMargin);
        set("rightmargin", s.rightMargin);
        set("indent", s.indent);
        set("blockindent", s.blockIndent);
        set("leading", s.leading);
    }
}

// Double quotes need escaping only inside attribute values; in running text they are written as
// they are.
std::string escape(std::string_view s, bool attribute) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += attribute ? "&quot;" : "\"";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

std::string colourText(uint32_t c) {
    static const char* digits = "0123456789ABCDEF";
    std::string out = "#";
    // Six hex digits from the highest down, zeros kept: 0x00FF80 is written "#00FF80".
    for (int shift = 20; shift >= 0; shift -= 4)
        out += digits[(c >> shift) & 0xF];
    return out;
}

// Tags open in the order FONT, A, B, I, U. closeRun() closes them in reverse and tests the same
// style members, so both must be given the same style and be changed together.
void openRun(std::string& out, const TextStyle& s) {
    out += "<FONT FACE=\"" + escape(s.font, true) + "\" SIZE=\"" + NumberFormat::toString(s.size) +
           "\" COLOR=\"" + colourText(s.color) + "\" LETTERSPACING=\"" +
           NumberFormat::toString(s.letterSpacing) + "\" KERNING=\"" + (s.kerning ? "1" : "0") + "\">";
    if (!s.url.empty())
        out += "<A HREF=\"" + escape(s.url, true) + "\" TARGET=\"" + escape(s.target, true) + "\">";
    if (s.bold) out += "<B>";
    if (s.italic) out += "<I>";
    if (s.underline) out += "<U>";
}

void closeRun(std::string& out, const TextStyle& s) {
    if (s.underline) out += "</U>";
    if (s.italic) out += "</I>";
    if (s.bold) out += "</B>";
    if (!s.url.empty()) out += "</A>";
    out += "</FONT>";
}

} // namespace

void HtmlText::parse(std::string_view html, const TextStyle& base, bool condenseWhite, TextModel& out) {
    out.setText("", base);
    // The bottom entry holds the base style and is not removed by closing tags, so style() has
    // something to return even after surplus ones.
    std::vector<std::pair<std::string, TextStyle>> stack{{"", base}};
    std::string pending;
    bool breakPending = false;
    auto style = [&]() -> const TextStyle& { return stack.back().second; };
    auto append = [&](std::string_view chunk, const TextStyle& s) {
        out.replace(out.length(), out.length(), chunk, s);
    };
    // Must run before a tag changes the stack, because the gathered text belongs to the style in
    // force while it was read. A paragraph break still owed goes in first; with no text waiting,
    // that break stays owed.
    auto flush = [&] {
        if (pending.empty()) return;
        if (breakPending) append("\n", style());
        breakPending = false;
        append(decodeEntities(pending), style());
        pending.clear();
    };
    // Empty output counts as a break, so a first paragraph does not start with a blank line.
    auto endsWithBreak = [&] {
        const std::string& t = out.text();
        return t.empty() || t.back() == '\n' || t.back() == '\r';
    };

    for (size_t i = 0; i < html.size();) {
        char c = html[i];
        Tag tag;
        size_t at = i;
        if (c == '<' && readTag(html, i, tag)) {
            flush();
            bool paragraph = tag.name == "p" || tag.name == "li";
            if (tag.closing) {
                // Finds the innermost open tag of that name, leaving out the base entry.
                // Everything opened after it is dropped too: in "<b><i>x</b>y" the y is neither
                // bold nor italic. A closing tag that matches nothing leaves the stack alone.
                auto it = std::find_if(stack.rbegin(), stack.rend() - 1,
                                       [&](auto& e) { return e.first == tag.name; });
                if (it != stack.rend() - 1) stack.erase(std::prev(it.base()), stack.end());
                // The break is only noted here and written once more content follows, so
                // "<p>a</p>" ends without a line feed.
                if (paragraph) breakPending = true;
                continue;
            }
            if (tag.name == "br") {
                // A <br> behind a closed paragraph yields two line feeds: the one owed and its
                // own.
                if (breakPending) append("\n", style());
                breakPending = false;
                append("\n", style());
                continue;
            }
            // Both "<p>a</p><p>b</p>" and "a<p>b</p>" come out as "a", a line feed, "b". The owed
            // break is used up here, so the next flush does not write it again.
            if (paragraph && (breakPending || !endsWithBreak())) append("\n", style());
            if (paragraph) breakPending = false;
            TextStyle s = style();
            applyTag(tag, s);
            // A self-closed tag gets no entry, since no closing tag will come to remove it.
            if (!tag.selfClosing) stack.emplace_back(tag.name, s);
            continue;
        }
        // Moves one byte on, also for a '<' that began no tag. Going byte by byte keeps UTF-8
        // whole, as only ASCII characters are tested.
        i = at + 1;
        if (condenseWhite && isSpace(c)) {
            // A space is added only if the text before it does not already end in one. With
            // nothing pending, the model's text is asked instead, so spaces on both sides of a tag
            // still become one.
            if (pending.empty() ? !endsWithBreak() && out.text().back() != ' ' : pending.back() != ' ')
                pending += ' ';
            continue;
        }
        pending += c;
    }
    flush();
}

std::string HtmlText::generate(const TextModel& model, const TextStyle& emptyStyle) {
    std::string out;
    const std::string& text = model.text();
    const auto& runs = model.runs();
    for (const TextModel::Paragraph& p : model.paragraphs()) {
        // An empty paragraph has no character of its own, so beyond the start of the text it takes
        // the style of the character just before it.
        const TextStyle& ps =
            model.styleAt(p.begin < p.end || p.begin == 0 ? p.begin : p.begin - 1, emptyStyle);
        bool textFormat = ps.leftMargin != 0 || ps.rightMargin != 0 || ps.indent != 0 ||
                          ps.blockIndent != 0 || ps.leading != 0;
        if (textFormat)
            out += "<TEXTFORMAT LEFTMARGIN=\"" + NumberFormat::toString(ps.leftMargin) + "\" RIGHTMARGIN=\"" +
                   NumberFormat::toString(ps.rightMargin) + "\" INDENT=\"" +
                   NumberFormat::toString(ps.indent) + "\" BLOCKINDENT=\"" +
                   NumberFormat::toString(ps.blockIndent) + "\" LEADING=\"" +
                   NumberFormat::toString(ps.leading) + "\">";
        out += ps.bullet ? "<LI>" : "<P ALIGN=\"" + upper(ps.align) + "\">";
        // An empty paragraph overlaps no run, so it gets an empty one that carries its font and
        // size through a round trip.
        if (p.begin == p.end) {
            openRun(out, ps);
            closeRun(out, ps);
        }
        uint32_t runStart = 0;
        for (const TextModel::Run& r : runs) {
            // Intersects the run with the paragraph. With runs ending at 5 and 9 and a paragraph
            // from 3 to 7, the pieces are 3 to 5 and 5 to 7. runStart must advance even for runs
            // that are skipped, since a run stores only its end.
            uint32_t b = std::max(runStart, p.begin), e = std::min(r.end, p.end);
            runStart = r.end;
            if (b >= e) continue;
            openRun(out, r.style);
            out += escape(lang::Utf16::substr(text, b, e), false);
            closeRun(out, r.style);
        }
        out += ps.bullet ? "</LI>" : "</P>";
        if (textFormat) out += "</TEXTFORMAT>";
    }
    return out;
}

} // namespace platform::text
