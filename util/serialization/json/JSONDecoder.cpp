/*
 * Turns JSON text into a dynamic value by recursive descent over a tokenizer that hands out one
 * shared token. The constructor runs the whole parse: parseValue chooses by token type, and
 * parseArray and parseObject call it back for their contents. On entry to these three methods
 * `token` already holds the first token to be read, and on return it holds the last one they used.
 * Malformed text leaves through the tokenizer's parseError, which throws.
 */
#include "util/serialization/json/JSONDecoder.h"

#include "platform/lang/Array.h"
#include "platform/lang/Object.h"

#include <limits>

namespace util::serialization::json {

using platform::lang::Array;
using platform::lang::ArrayPtr;
using platform::lang::Object;
using platform::lang::ObjectPtr;
using platform::lang::Value;

JSONDecoder::JSONDecoder(std::string s, bool strict_) : strict(strict_), tokenizer(std::move(s), strict_) {
    nextToken();
    value = parseValue();
    // Strict mode reads one token past the value and needs the end of the text there, so `1 2`
    // fails; lenient mode stops after the 1.
    if (strict && nextToken() != nullptr) tokenizer.parseError("Unexpected characters left in input stream");
}

JSONToken* JSONDecoder::nextToken() {
    return token = tokenizer.getNextToken();
}

JSONToken* JSONDecoder::nextValidToken() {
    nextToken();
    checkValidToken();
    return token;
}

void JSONDecoder::checkValidToken() {
    if (token == nullptr) tokenizer.parseError("Unexpected end of input");
}

std::string JSONDecoder::tokenText() const {
    return token ? token->value.toString() : std::string();
}

JSONDecoder::Level::Level(JSONDecoder& decoder) : mDecoder(decoder) {
    // Counted before the comparison, so 512 nested containers pass and the 513th is refused.
    // Arrays and objects share the count.
    if (++mDecoder.depth > MAX_DEPTH)
        mDecoder.tokenizer.parseError("Nesting deeper than " + std::to_string(MAX_DEPTH) + " levels");
}

// When this returns false, the first content token is already current, so the caller must not read
// another before using it.
bool JSONDecoder::opensEmpty(JSONTokenType close, char closeChar) {
    nextValidToken();
    if (token->type == close) return true;
    if (strict || token->type != JSONTokenType::COMMA) return false;
    // Lenient: a lone comma is an empty container, a comma before content is refused.
    nextValidToken();
    if (token->type != close)
        tokenizer.parseError(std::string("Leading commas are not supported.  Expecting '") + closeChar +
                             "' but found " + tokenText());
    return true;
}

// When this returns false, the comma is consumed and the token after it is current, ready for the
// next element or key.
bool JSONDecoder::closesAfterMember(JSONTokenType close, char closeChar) {
    nextValidToken();
    if (token->type == close) return true;
    if (token->type != JSONTokenType::COMMA)
        tokenizer.parseError(std::string("Expecting ") + closeChar + " or , but found " + tokenText());
    nextToken();
    // For `[1,]` the closing bracket is now current, and parseValue refuses it as an element. A
    // null token after the comma is caught by the caller's own checkValidToken.
    if (strict) return false;
    // Lenient: a comma before the closing one is ignored.
    checkValidToken();
    return token->type == close;
}

Value JSONDecoder::parseValue() {
    checkValidToken();
    switch (token->type) {
    case JSONTokenType::LEFT_BRACE:
        return Value(parseObject());
    case JSONTokenType::LEFT_BRACKET:
        return Value(parseArray());
    case JSONTokenType::TRUE_:
    case JSONTokenType::FALSE_:
    case JSONTokenType::NULL_:
    case JSONTokenType::STRING:
    case JSONTokenType::NUMBER:
        // The shared token is overwritten by the next read anyway.
        return std::move(token->value);
    case JSONTokenType::NAN_:
        if (!strict) return Value(std::numeric_limits<double>::quiet_NaN());
        [[fallthrough]];
    default:
        tokenizer.parseError("Unexpected " + tokenText());
    }
}

ArrayPtr JSONDecoder::parseArray() {
    Level level(*this);
    ArrayPtr array = Array::make();
    if (opensEmpty(JSONTokenType::RIGHT_BRACKET, ']')) return array;
    do
        array->push(parseValue());
    while (!closesAfterMember(JSONTokenType::RIGHT_BRACKET, ']'));
    return array;
}

ObjectPtr JSONDecoder::parseObject() {
    Level level(*this);
    ObjectPtr object = Object::make();
    if (opensEmpty(JSONTokenType::RIGHT_BRACE, '}')) return object;
    do {
        checkValidToken();
        if (token->type != JSONTokenType::STRING)
            tokenizer.parseError("Expecting string but found " + tokenText());
        // The key has to be copied before the colon is read, because that read overwrites the
        // shared token.
        std::string key = token->value.asString();
        nextValidToken();
        if (token->type != JSONTokenType::COLON) tokenizer.parseError("Expecting : but found " + tokenText());
        nextToken();
        object->set(key, parseValue());
    } while (!closesAfterMember(JSONTokenType::RIGHT_BRACE, '}'));
    return object;
}

} // namespace util::serialization::json
