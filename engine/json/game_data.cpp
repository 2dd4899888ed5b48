/*
 * Reads rows of key and value texts from a JSON document, and parses integers and floats from
 * text. ReadGameDataRows parses the document into a tree, lets RowArray pick the root's first
 * element, and turns two members of each row into text. An object root is read a second time by
 * FirstMember, because the tree does not tell which member came first. A fault is returned in the
 * result, next to the rows read before it.
 */
#include <charconv>
#include <cmath>
#include <optional>

#include "engine/json/json_reader.h"
#include "platform/json.h"

namespace fg {

using Json = nlohmann::json;

namespace {

// The name of the root object's first member by position, read with the library's event
// interface and stopped right after it; the parsed tree keeps no member order.
class FirstMember : public nlohmann::json_sax<Json> {
public:
    std::optional<std::string> name;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return ++mDepth, true; }
    bool key(string_t& k) override {
        // In {"b": [], "a": 1} the depth is 1 at "b", so `name` becomes "b" and returning false
        // ends the parse.
        if (mDepth == 1) name = k;
        return mDepth != 1;  // stop at the first member of the root
    }
    bool end_object() override { return --mDepth, true; }
    bool start_array(std::size_t) override { return ++mDepth, true; }
    bool end_array() override { return --mDepth, true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    int mDepth = 0;
};

// Strings come without quotes, null as empty text, booleans capitalised; other values keep their
// JSON form, so 5 gives "5" and [1,2] gives "[1,2]".
std::string TextForm(const Json& v) {
    switch (v.type()) {
        case Json::value_t::string:
            return v.get<std::string>();
        case Json::value_t::boolean:
            return v.get<bool>() ? "True" : "False";
        case Json::value_t::null:
            return {};
        default:
            return v.dump();
    }
}

// Returns a pointer into `doc`, which must outlive its use, or null with `fault` set. An array
// root yields its element 0; an empty or scalar root fails.
const Json* RowArray(std::string_view text, const Json& doc, std::string& fault) {
    const Json* first = nullptr;
    if (doc.is_array() && !doc.empty()) first = &doc[0];
    if (doc.is_object() && !doc.empty()) {
        FirstMember sax;
        Json::sax_parse(text, &sax);
        if (sax.name) first = &doc.at(*sax.name);
    }
    if (!first || !first->is_array()) {
        fault = "the document's first element is not an array of rows";
        return nullptr;
    }
    return first;
}

std::string_view Trimmed(std::string_view t) {
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
    // from_chars accepts no plus sign, so one is dropped after trimming: " +7 " becomes "7".
    if (t.starts_with('+')) t.remove_prefix(1);
    return t;
}

template <class T>
bool ParseWhole(std::string_view text, T& out) {
    std::string_view t = Trimmed(text);
    // A second plus is refused here: "++7" arrives as "+7".
    if (t.empty() || t.front() == '+') return false;
    T value{};
    auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
    // Refuses leftovers and overflow: "12x" stops early, and "2147483648" does not fit a 32-bit
    // int. `out` is written only after this check.
    if (error != std::errc() || end != t.data() + t.size()) return false;
    out = value;
    return true;
}
}  // namespace

GameDataRows ReadGameDataRows(std::string_view text, std::size_t maxBytes) {
    GameDataRows result;
    Json doc;
    try {
        doc = ParseJson(text, "the document", {.maxBytes = maxBytes, .maxDepth = 64});
    } catch (const JsonError& e) {
        result.fault = e.what();
        return result;
    }
    const Json* rows = RowArray(text, doc, result.fault);
    if (!rows) return result;
    for (std::size_t i = 0; i < rows->size(); ++i) {
        const Json& row = (*rows)[i];
        std::string at = "row " + std::to_string(i + 1);
        if (!row.is_object()) {
            // Rows before the faulty one stay in the result: a fault in row 3 leaves two.
            result.fault = at + " is not an object";
            break;
        }
        auto key = row.find("mkey"), value = row.find("mvalues");
        if (key == row.end() || value == row.end()) {
            result.fault = at + " has no \"" + (key == row.end() ? "mkey" : "mvalues") + "\"";
            break;
        }
        result.rows.push_back({TextForm(*key), TextForm(*value)});
    }
    return result;
}

bool ParseInt32(std::string_view text, int& out) {
    return ParseWhole(text, out);
}

bool ParseFloat32(std::string_view text, float& out) {
    float v = 0;
    // from_chars accepts "inf" and "nan"; reading into the local `v` first keeps them out of
    // `out`.
    if (!ParseWhole(text, v) || !std::isfinite(v)) return false;
    out = v;
    return true;
}

}  // namespace fg
