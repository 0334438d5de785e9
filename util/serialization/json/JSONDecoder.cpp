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
    if (strict && nextToken() != nullptr)
        tokenizer.parseError("Unexpected characters left in input stream");
}

JSONToken* JSONDecoder::nextToken() { return token = tokenizer.getNextToken(); }

JSONToken* JSONDecoder::nextValidToken() {
    nextToken();
    checkValidToken();
    return token;
}

void JSONDecoder::checkValidToken() {
    if (token == nullptr)
        tokenizer.parseError("Unexpected end of input");
}

std::string JSONDecoder::tokenText() const { return token ? token->value.toString() : std::string(); }

void JSONDecoder::enterContainer() {
    if (++depth > MAX_DEPTH)
        tokenizer.parseError("Nesting deeper than " + std::to_string(MAX_DEPTH) + " levels");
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
        if (!strict)
            return Value(std::numeric_limits<double>::quiet_NaN());
        [[fallthrough]];
    default:
        tokenizer.parseError("Unexpected " + tokenText());
    }
}

ArrayPtr JSONDecoder::parseArray() {
    enterContainer();
    ArrayPtr array = Array::make();
    nextValidToken();
    if (token->type == JSONTokenType::RIGHT_BRACKET) {
        --depth;
        return array;
    }
    if (!strict && token->type == JSONTokenType::COMMA) {
        nextValidToken();
        if (token->type != JSONTokenType::RIGHT_BRACKET)
            tokenizer.parseError("Leading commas are not supported.  Expecting ']' but found " + tokenText());
        --depth;
        return array;
    }
    for (;;) {
        array->push(parseValue());
        nextValidToken();
        if (token->type == JSONTokenType::RIGHT_BRACKET)
            break;
        if (token->type != JSONTokenType::COMMA)
            tokenizer.parseError("Expecting ] or , but found " + tokenText());
        nextToken();
        if (!strict) {
            checkValidToken();
            if (token->type == JSONTokenType::RIGHT_BRACKET)
                break;
        }
    }
    --depth;
    return array;
}

ObjectPtr JSONDecoder::parseObject() {
    enterContainer();
    ObjectPtr object = Object::make();
    nextValidToken();
    if (token->type == JSONTokenType::RIGHT_BRACE) {
        --depth;
        return object;
    }
    if (!strict && token->type == JSONTokenType::COMMA) {
        nextValidToken();
        if (token->type != JSONTokenType::RIGHT_BRACE)
            tokenizer.parseError("Leading commas are not supported.  Expecting '}' but found " + tokenText());
        --depth;
        return object;
    }
    for (;;) {
        checkValidToken();
        if (token->type != JSONTokenType::STRING)
            tokenizer.parseError("Expecting string but found " + tokenText());
        std::string key = token->value.asString();
        nextValidToken();
        if (token->type != JSONTokenType::COLON)
            tokenizer.parseError("Expecting : but found " + tokenText());
        nextToken();
        object->set(key, parseValue());
        nextValidToken();
        if (token->type == JSONTokenType::RIGHT_BRACE)
            break;
        if (token->type != JSONTokenType::COMMA)
            tokenizer.parseError("Expecting } or , but found " + tokenText());
        nextToken();
        if (!strict) {
            checkValidToken();
            if (token->type == JSONTokenType::RIGHT_BRACE)
                break;
        }
    }
    --depth;
    return object;
}

} // namespace util::serialization::json
