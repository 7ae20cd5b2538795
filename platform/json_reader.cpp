// The tree is built by a SAX handler of the JSON library rather than by the library's own
// builders: the builder with a callback looks through a container for dropped values each
// time one of its items ends, which is quadratic in a long array, and neither builder
// bounds the depth. Here every open container is one level of an explicit stack.
#include "platform/json_reader.h"

#include <utility>
#include <vector>

namespace zhost {
namespace {

const size_t kLongestKeyShown = 40;
const size_t kLongestPlace = 100;

std::string ShortKey(const std::string& key) {
    return key.size() > kLongestKeyShown ? key.substr(0, kLongestKeyShown) + "..." : key;
}

class TreeBuilder : public nlohmann::json_sax<Json> {
public:
    TreeBuilder(Json* root, std::string* problem, JsonItemSink* sink)
        : root_(root), problem_(problem), sink_(sink) {}

    bool null() override { return place(Json()); }
    bool boolean(bool value) override { return place(Json(value)); }
    bool number_integer(number_integer_t value) override { return place(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return place(Json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return place(Json(value)); }
    bool string(string_t& value) override { return place(Json(std::move(value))); }
    bool binary(binary_t& value) override { return place(Json::binary(std::move(value))); }

    bool start_object(std::size_t) override { return open(Json::object(), false); }
    bool start_array(std::size_t) override { return open(Json::array(), true); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& key) override {
        Level& level = levels_.back();
        if (levels_.size() == 1 && level.container->contains(key)) {
            *problem_ = "\"" + ShortKey(key) + "\" is given twice";
            return false;
        }
        level.key = std::move(key);
        return true;
    }

    bool parse_error(std::size_t, const std::string& token,
                     const nlohmann::detail::exception& error) override {
        if (error.id == 406) {  // a number that overflows a double
            *problem_ = where() + ": " + (token.size() > 40 ? token.substr(0, 40) + "..." : token) +
                        " is out of range (no number that large can be held)";
            return false;
        }
        std::string what = error.what();
        const size_t bracket = what.find("] ");
        *problem_ =
            "invalid JSON: " + (bracket == std::string::npos ? what : what.substr(bracket + 2));
        return false;
    }

private:
    struct Level {
        Json* container;
        bool isArray;
        size_t index = 0;  // items of an array so far
        std::string key;   // the member being read, in an object
    };

    // An item of a top-level array the sink takes: built aside, handed over when complete.
    bool streamed() const {
        return levels_.size() == 2 && levels_[1].isArray && sink_ && sink_->streams(levels_[0].key);
    }

    // Where the next value goes: the root, the end of an array, or the current member.
    Json& slotFor(Json&& value) {
        if (levels_.empty()) return *root_ = std::move(value);
        Level& level = levels_.back();
        if (level.isArray) {
            if (streamed()) return item_ = std::move(value);
            level.container->push_back(std::move(value));
            return level.container->back();
        }
        Json& slot = (*level.container)[level.key];
        return slot = std::move(value);
    }

    // An item is done: it counts in its array and, when streamed, goes to the sink.
    bool finished() {
        if (levels_.empty() || !levels_.back().isArray) return true;
        const bool give = streamed();
        const size_t index = levels_.back().index++;
        if (!give) return true;
        bool go = sink_->item(levels_[0].key, index, item_);
        item_ = Json();
        if (!go) problem_->clear();
        return go;
    }

    bool place(Json&& value) {
        slotFor(std::move(value));
        return finished();
    }

    bool open(Json&& container, bool isArray) {
        if (levels_.size() >= kMaxJsonDepth) {
            *problem_ =
                where() + ": nested more than " + std::to_string(kMaxJsonDepth) + " levels deep";
            return false;
        }
        Json& slot = slotFor(std::move(container));
        levels_.push_back(Level{&slot, isArray, 0, std::string()});
        return true;
    }

    bool close() {
        levels_.pop_back();
        return finished();
    }

    // The place being read, as messages name it: `records[3]: field "beats"`, `layout`.
    std::string where() const {
        std::string path;
        for (size_t i = 0; i < levels_.size() && path.size() < kLongestPlace; ++i) {
            const Level& level = levels_[i];
            if (level.isArray) {
                path += "[" + std::to_string(level.index) + "]";
            } else if (!level.key.empty() || i + 1 == levels_.size()) {
                const bool leaf = i + 1 == levels_.size();
                if (!path.empty()) path += leaf ? ": " : " ";
                path += leaf ? "field \"" + ShortKey(level.key) + "\"" : ShortKey(level.key);
            }
        }
        if (path.size() > kLongestPlace) path = path.substr(0, kLongestPlace) + "...";
        return path.empty() ? "the document" : path;
    }

    Json* root_;
    std::string* problem_;
    JsonItemSink* sink_;
    std::vector<Level> levels_;
    Json item_;
};

// Writes at most about `room` characters of `value` to `out`. Every level writes at least one
// character before it goes deeper, so the depth it reaches is bounded by `room` as well.
void AppendExcerpt(const Json& value, size_t room, std::string& out) {
    const size_t end = out.size() + room;
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        Json cut = text.size() > room ? text.substr(0, room) : text;
        out += cut.dump(-1, ' ', false, Json::error_handler_t::replace);
        return;
    }
    if (!value.is_structured()) {
        out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
        return;
    }
    const bool isObject = value.is_object();
    out += isObject ? '{' : '[';
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (out.size() >= end) {
            out += "...";
            break;
        }
        if (!first) out += ", ";
        first = false;
        if (isObject) {
            AppendExcerpt(Json(it.key()), end - out.size(), out);
            out += ": ";
        }
        if (out.size() < end) AppendExcerpt(it.value(), end - out.size(), out);
    }
    out += isObject ? '}' : ']';
}

}  // namespace

bool ReadJson(const std::string& text, Json* root, std::string* problem, JsonItemSink* sink) {
    problem->clear();
    TreeBuilder builder(root, problem, sink);
    return Json::sax_parse(text, &builder);
}

std::string JsonExcerpt(const Json& value) {
    const size_t kLongest = 60;
    std::string text;
    AppendExcerpt(value, kLongest, text);
    if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
    return text;
}

}  // namespace zhost
