// The tree is built by a SAX handler of the JSON library rather than by the library's own
// builders: the builder with a callback looks through a container for dropped values each
// time one of its items ends, which is quadratic in a long array, and neither builder
// bounds the depth. Here every open container is one level of an explicit stack. The items
// of a streamed list go into a JsonItemTree instead, whose storage serves item after item:
// a Json per item would allocate a node per member and free them all again.
#include "platform/json_reader.h"

#include <algorithm>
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

    bool null() override {
        if (inItem()) return item([&] { items_.addNull(); });
        return place(Json());
    }
    bool boolean(bool value) override {
        if (inItem()) return item([&] { items_.addBool(value); });
        return place(Json(value));
    }
    bool number_integer(number_integer_t value) override {
        if (inItem()) return item([&] { items_.addInteger(value); });
        return place(Json(value));
    }
    bool number_unsigned(number_unsigned_t value) override {
        if (inItem()) return item([&] { items_.addUnsigned(value); });
        return place(Json(value));
    }
    bool number_float(number_float_t value, const string_t&) override {
        if (inItem()) return item([&] { items_.addFloat(value); });
        return place(Json(value));
    }
    bool string(string_t& value) override {
        if (inItem()) return item([&] { items_.addString(value); });
        return place(Json(std::move(value)));
    }
    bool binary(binary_t& value) override {  // never in a JSON text
        if (inItem()) return item([&] { items_.addNull(); });
        return place(Json::binary(std::move(value)));
    }

    bool start_object(std::size_t) override { return open(false); }
    bool start_array(std::size_t) override { return open(true); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& key) override {
        Level& level = levels_.back();
        if (levels_.size() == 1 && level.container->contains(key)) {
            *problem_ = "\"" + ShortKey(key) + "\" is given twice";
            return false;
        }
        level.key.assign(key);  // a copy: the parser's buffer keeps its storage
        if (inItem()) items_.setKey(level.key);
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

    // Inside an item of a top-level array the sink takes (the array is levels_[1]).
    bool inItem() const { return streaming_ && levels_.size() >= 2; }

    // Where the next value goes outside streamed items: the root, the end of an array, or
    // the current member.
    Json& slotFor(Json&& value) {
        if (levels_.empty()) return *root_ = std::move(value);
        Level& level = levels_.back();
        if (level.isArray) {
            level.container->push_back(std::move(value));
            return level.container->back();
        }
        Json& slot = (*level.container)[level.key];
        return slot = std::move(value);
    }

    // A value of a streamed item; a value directly in the list starts a new item.
    template <typename Add>
    bool item(Add add) {
        if (levels_.size() == 2) items_.clear();
        add();
        return finished();
    }

    // A value is done: it counts in its array and, when it is a whole streamed item, goes to
    // the sink.
    bool finished() {
        if (levels_.empty() || !levels_.back().isArray) return true;
        const size_t index = levels_.back().index++;
        if (!(streaming_ && levels_.size() == 2)) return true;
        bool go = sink_->item(levels_[0].key, index, items_.root());
        if (!go) problem_->clear();
        return go;
    }

    bool place(Json&& value) {
        slotFor(std::move(value));
        return finished();
    }

    bool open(bool isArray) {
        if (levels_.size() >= kMaxJsonDepth) {
            *problem_ =
                where() + ": nested more than " + std::to_string(kMaxJsonDepth) + " levels deep";
            return false;
        }
        if (inItem()) {
            if (levels_.size() == 2) items_.clear();
            items_.open(isArray);
            levels_.push_back(Level{nullptr, isArray, 0, std::string()});
            return true;
        }
        Json& slot = slotFor(isArray ? Json::array() : Json::object());
        levels_.push_back(Level{&slot, isArray, 0, std::string()});
        if (levels_.size() == 2)
            streaming_ = isArray && sink_ && sink_->streams(levels_[0].key);
        return true;
    }

    bool close() {
        const bool inside = inItem() && levels_.size() > 2;
        levels_.pop_back();
        if (levels_.size() < 2) streaming_ = false;
        if (inside) items_.close();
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
    bool streaming_ = false;  // levels_[1] is a list whose items go to the sink
    JsonItemTree items_;
};

}  // namespace

// --- streamed items ----------------------------------------------------------------------------

void JsonItemTree::clear() {
    nodes_.clear();
    children_.clear();
    textCount_ = 0;
    pending_.clear();
    open_.clear();
    openPending_.clear();
    key_ = 0;
}

uint32_t JsonItemTree::add(Kind kind) {
    const uint32_t index = uint32_t(nodes_.size());
    nodes_.emplace_back();
    nodes_.back().kind = kind;
    if (!open_.empty()) pending_.push_back(Child{key_, index});
    return index;
}

uint32_t JsonItemTree::text(const std::string& value) {
    if (textCount_ == texts_.size()) texts_.emplace_back();
    texts_[textCount_].assign(value);
    return uint32_t(textCount_++);
}

void JsonItemTree::addNull() { add(kNull); }
void JsonItemTree::addBool(bool value) { nodes_[add(kBool)].flag = value; }
void JsonItemTree::addInteger(int64_t value) { nodes_[add(kInteger)].integer = value; }
void JsonItemTree::addUnsigned(uint64_t value) { nodes_[add(kUnsigned)].unsignedInteger = value; }
void JsonItemTree::addFloat(double value) { nodes_[add(kFloat)].number = value; }
void JsonItemTree::addString(std::string& value) {
    const uint32_t node = add(kString);
    nodes_[node].first = text(value);
}
void JsonItemTree::setKey(const std::string& key) { key_ = text(key); }

void JsonItemTree::open(bool isArray) {
    open_.push_back(add(isArray ? kArray : kObject));
    openPending_.push_back(pending_.size());
}

void JsonItemTree::close() {
    Node& node = nodes_[open_.back()];
    const auto first = pending_.begin() + std::ptrdiff_t(openPending_.back());
    auto last = pending_.end();
    if (node.kind == kObject) {
        // Key order, and of a member given twice its last value, as a Json keeps them.
        auto byKey = [this](const Child& a, const Child& b) { return texts_[a.key] < texts_[b.key]; };
        if (last - first < 2) {
            // nothing to order (an empty container's range may have no storage behind it)
        } else if (last - first <= 16) {
            for (auto i = first + 1; i < last; ++i)
                for (auto j = i; j > first && byKey(*j, *(j - 1)); --j) std::iter_swap(j, j - 1);
        } else {
            std::stable_sort(first, last, byKey);
        }
        auto kept = first;
        for (auto i = first; i < last; ++i) {
            if (i + 1 < last && texts_[i->key] == texts_[(i + 1)->key]) continue;
            *kept++ = *i;
        }
        last = kept;
    }
    node.first = uint32_t(children_.size());
    node.count = uint32_t(last - first);
    children_.insert(children_.end(), first, last);
    pending_.resize(openPending_.back());
    open_.pop_back();
    openPending_.pop_back();
}

JsonItem JsonItem::operator[](size_t index) const {
    const JsonItemTree::Node& node = tree_->nodes_[node_];
    return JsonItem(tree_, tree_->children_[node.first + index].node);
}

JsonItem JsonItem::find(std::string_view key) const {
    if (!is_object()) return JsonItem(tree_, kNone);
    const JsonItemTree::Node& node = tree_->nodes_[node_];
    const JsonItemTree::Child* children = tree_->children_.data() + node.first;
    auto keyOf = [this](const JsonItemTree::Child& child) {
        return std::string_view(tree_->texts_[child.key]);
    };
    if (node.count <= 8) {  // the usual record or entry: a length tells most names apart
        for (uint32_t i = 0; i < node.count; ++i)
            if (keyOf(children[i]) == key) return JsonItem(tree_, children[i].node);
        return JsonItem(tree_, kNone);
    }
    size_t low = 0, high = node.count;
    while (low < high) {
        const size_t middle = (low + high) / 2;
        const int order = keyOf(children[middle]).compare(key);
        if (order == 0) return JsonItem(tree_, children[middle].node);
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return JsonItem(tree_, kNone);
}

const std::string& JsonItem::Iterator::key() const {
    const JsonItemTree* tree = owner_->tree_;
    return tree->texts_[tree->children_[tree->nodes_[owner_->node_].first + at_].key];
}

JsonItem JsonItem::Iterator::value() const {
    const JsonItemTree* tree = owner_->tree_;
    return JsonItem(tree, tree->children_[tree->nodes_[owner_->node_].first + at_].node);
}

Json JsonItem::toJson() const {
    if (node_ == kNone) return Json();
    const JsonItemTree::Node& node = tree_->nodes_[node_];
    switch (node.kind) {
        case JsonItemTree::kNull: return Json();
        case JsonItemTree::kBool: return Json(node.flag);
        case JsonItemTree::kInteger: return Json(node.integer);
        case JsonItemTree::kUnsigned: return Json(node.unsignedInteger);
        case JsonItemTree::kFloat: return Json(node.number);
        case JsonItemTree::kString: return Json(string());
        case JsonItemTree::kArray: {
            Json array = Json::array();
            for (JsonItem item : *this) array.push_back(item.toJson());
            return array;
        }
        case JsonItemTree::kObject: {
            Json object = Json::object();
            for (auto it = begin(); it != end(); ++it) object[it.key()] = it.value().toJson();
            return object;
        }
    }
    return Json();
}

namespace {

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
