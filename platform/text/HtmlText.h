#pragma once

#include "platform/text/Forward.h"
#include "platform/text/TextStyle.h"

#include <string>
#include <string_view>

namespace platform::text {

// The runtime's small HTML dialect of text fields, both ways.
//
// Read: <p align>, <br>, <b>, <i>, <u>, <font face size color letterspacing
// kerning> (size may be "+n"/"-n" relative), <a href target>, <textformat
// leftmargin rightmargin indent blockindent leading>, <li> (a bulleted
// paragraph) and the entities &lt; &gt; &amp; &quot; &apos; &nbsp; &#n; &#xh;.
// Tag and attribute names are matched without regard to case; unknown tags are
// dropped, their text kept. Malformed markup never fails: what cannot be read is
// taken as text.
//
// Written: one <P ALIGN> a paragraph holding <FONT> runs with <A>, <B>, <I>,
// <U> inside, and <TEXTFORMAT> around paragraphs with margins, indents or leading.
class HtmlText {
  public:
    // Replaces the model's content with the text and formats of `html`; the
    // formats start from `base`. With condenseWhite, runs of white space
    // (line feeds included) become one space.
    static void parse(std::string_view html, const TextStyle& base, bool condenseWhite, TextModel& out);
    static std::string generate(const TextModel& model, const TextStyle& emptyStyle);
};

} // namespace platform::text
