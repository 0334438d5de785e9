/*
 * Turns JSON text into Values without recursion. The parser reports each scalar, key and bracket
 * to a builder, which adds finished values to the innermost open container or, when none is open,
 * stores them as the result. A callback that returns false stops the parse, and JSON::parse turns
 * that into a SyntaxError.
 */
#include "platform/lang/JSON.h"

#include "platform/lang/Array.h"
#include "platform/lang/Error.h"
#include "platform/lang/Object.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace platform::lang {

namespace {

constexpr int kInvalidJson = 1132;

// Builds the Values as the parser reports them, with an explicit stack of the
// open arrays and objects (each with the key its next member goes under).
class ValueBuilder : public nlohmann::json_sax<nlohmann::json> {
  public:
    Value result;
    std::string error;

    bool null() override { return put(Value::null()); }
    bool boolean(bool v) override { return put(Value(v)); }
    bool number_integer(number_integer_t v) override { return put(integer(v)); }
    // The parser reports non-negative integers here and negative ones through number_integer.
    // 2147483647 stays an int, while 2147483648 becomes a double.
    bool number_unsigned(number_unsigned_t v) override {
        return put(v <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                       ? Value(static_cast<int32_t>(v))
                       : Value(static_cast<double>(v)));
    }
    bool number_float(number_float_t v, const string_t&) override { return put(Value(v)); }
    bool string(string_t& v) override { return put(Value(std::move(v))); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return open(Value(Object::make())); }
    // A key arrives before its value, so it waits in the open object's entry until put() uses it,
    // even if the value is a nested container.
    bool key(string_t& k) override {
        mOpen.back().key = std::move(k);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Value(Array::make())); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        error = e.what();
        return false;
    }

  private:
    struct Open {
        Value container;
        std::string key;
    };

    static Value integer(int64_t v) {
        if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
            return Value(static_cast<int32_t>(v));
        return Value(static_cast<double>(v));
    }

    bool put(Value v) {
        if (mOpen.empty()) {
            result = std::move(v);
            return true;
        }
        Open& top = mOpen.back();
        if (top.container.isArray())
            top.container.asArray()->push(std::move(v));
        else
            top.container.asObject()->set(top.key, std::move(v));
        return true;
    }
    bool open(Value container) {
        // Checked before anything is attached: with 512 containers open, the next one stops the
        // parse.
        if (mOpen.size() >= static_cast<size_t>(JSON::kMaxDepth)) {
            error = "nesting deeper than " + std::to_string(JSON::kMaxDepth) + " levels";
            return false;
        }
        // The container joins its parent before it has members. put() gets a copy because the
        // stack entry still needs the container, and later members are added through that entry.
        put(container);
        mOpen.push_back({std::move(container), {}});
        return true;
    }
    bool close() {
        mOpen.pop_back();
        return true;
    }

    std::vector<Open> mOpen;
};

} // namespace

Value JSON::parse(std::string_view text) {
    ValueBuilder builder;
    if (!nlohmann::json::sax_parse(text, &builder)) {
        // A callback may refuse input without setting a text, as binary() does.
        if (builder.error.empty()) builder.error = "unsupported input";
        throw SyntaxError("Invalid JSON parse input: " + builder.error, kInvalidJson);
    }
    return builder.result;
}

} // namespace platform::lang
