// Reading a JSON text into a tree for the document file and the registry file. The text
// comes from outside, so the reader refuses nesting past a small depth before anything
// recurses over the tree, keeps the work linear in the text's size, and names the place of
// every problem (a number too large to hold included). The items of chosen top-level arrays
// can be handed over one by one as they are parsed, so that a long list never stands in
// memory as a tree.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace zhost {

using Json = nlohmann::json;

// Far deeper than any file of this program nests (an entry's note flags sit at depth 8).
const size_t kMaxJsonDepth = 32;

class JsonItemTree;

// A value of a streamed item, read in place: the same questions a Json answers, with an
// object's members in key order and a member given twice taken at its last value, as a Json
// holds them. Valid while its tree is, that is during JsonItemSink::item.
class JsonItem {
public:
    JsonItem(const JsonItemTree* tree, uint32_t node) : tree_(tree), node_(node) {}

    bool is_null() const;
    bool is_boolean() const;
    bool is_string() const;
    bool is_object() const;
    bool is_array() const;
    bool is_structured() const { return is_object() || is_array(); }
    bool is_number_integer() const;   // signed or unsigned, as for a Json
    bool is_number_unsigned() const;
    bool boolean() const;
    int64_t integer() const;
    uint64_t unsignedInteger() const;
    const std::string& string() const;

    // Members of an object or items of an array.
    size_t size() const;
    bool contains(std::string_view key) const { return find(key).node_ != kNone; }
    // The member `key`; null when absent (a Json would add it).
    JsonItem operator[](std::string_view key) const { return find(key); }
    JsonItem operator[](const char* key) const { return find(key); }
    JsonItem operator[](size_t index) const;  // an item of an array

    // The members of an object in key order, or the items of an array.
    class Iterator {
    public:
        Iterator(const JsonItem* owner, size_t at) : owner_(owner), at_(at) {}
        const std::string& key() const;
        JsonItem value() const;
        JsonItem operator*() const { return value(); }
        Iterator& operator++() { ++at_; return *this; }
        bool operator!=(const Iterator& o) const { return at_ != o.at_; }
    private:
        const JsonItem* owner_;
        size_t at_;
    };
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, size()); }

    // The value as a Json, for messages and rare readers.
    Json toJson() const;

private:
    friend class JsonItemTree;
    static const uint32_t kNone = UINT32_MAX;
    JsonItem find(std::string_view key) const;
    uint8_t kind() const;
    const JsonItemTree* tree_;
    uint32_t node_;
};

// The nodes of one streamed item. The reader builds it from the parser's events and clears it
// for the next item, keeping its storage, so that a long list allocates almost nothing per
// item.
class JsonItemTree {
public:
    enum Kind : uint8_t { kNull, kBool, kInteger, kUnsigned, kFloat, kString, kObject, kArray };
    struct Node {
        Kind kind = kNull;
        bool flag = false;
        uint32_t first = 0;  // a string's text; a container's first child in `children`
        uint32_t count = 0;  // a container's members or items
        union {
            int64_t integer;
            uint64_t unsignedInteger;
            double number;
        };
        Node() : integer(0) {}
    };
    struct Child {
        uint32_t key;  // in `texts` (objects only)
        uint32_t node;
    };

    void clear();
    // Adds a value to the container being built (or as the root); a container then takes the
    // values that follow until it is closed.
    void addNull();
    void addBool(bool value);
    void addInteger(int64_t value);
    void addUnsigned(uint64_t value);
    void addFloat(double value);
    void addString(std::string& value);
    void open(bool isArray);
    void close();
    void setKey(const std::string& key);
    JsonItem root() const { return JsonItem(this, 0); }

private:
    friend class JsonItem;
    uint32_t add(Kind kind);
    uint32_t text(const std::string& value);
    std::vector<Node> nodes_;
    std::vector<Child> children_;  // each container's children, sorted by key in an object
    std::vector<std::string> texts_;
    size_t textCount_ = 0;  // texts_ in use; the rest keep their storage for the next item
    std::vector<Child> pending_;        // children of the open containers
    std::vector<uint32_t> open_;        // open containers
    std::vector<size_t> openPending_;   // where each open container's children start in pending_
    uint32_t key_ = 0;
};

inline uint8_t JsonItem::kind() const {
    return node_ == kNone ? uint8_t(JsonItemTree::kNull) : uint8_t(tree_->nodes_[node_].kind);
}
inline bool JsonItem::is_null() const { return kind() == JsonItemTree::kNull; }
inline bool JsonItem::is_boolean() const { return kind() == JsonItemTree::kBool; }
inline bool JsonItem::is_string() const { return kind() == JsonItemTree::kString; }
inline bool JsonItem::is_object() const { return kind() == JsonItemTree::kObject; }
inline bool JsonItem::is_array() const { return kind() == JsonItemTree::kArray; }
inline bool JsonItem::is_number_integer() const {
    return kind() == JsonItemTree::kInteger || kind() == JsonItemTree::kUnsigned;
}
inline bool JsonItem::is_number_unsigned() const { return kind() == JsonItemTree::kUnsigned; }
inline size_t JsonItem::size() const {
    if (!is_structured()) return is_null() ? 0 : 1;  // as a Json counts
    return tree_->nodes_[node_].count;
}
inline bool JsonItem::boolean() const { return tree_->nodes_[node_].flag; }
inline int64_t JsonItem::integer() const { return tree_->nodes_[node_].integer; }
inline uint64_t JsonItem::unsignedInteger() const { return tree_->nodes_[node_].unsignedInteger; }
inline const std::string& JsonItem::string() const {
    return tree_->texts_[tree_->nodes_[node_].first];
}

class JsonItemSink {
public:
    virtual ~JsonItemSink() = default;
    // True when the items of the top-level array `member` go to `item` instead of the tree.
    virtual bool streams(const std::string& member) const = 0;
    // One item of such an array. False stops the reading; the sink keeps its own message.
    virtual bool item(const std::string& member, size_t index, const JsonItem& value) = 0;
};

// Reads `text` into `root`. False with `problem` set when the text is not JSON, nests deeper
// than kMaxJsonDepth, holds a number beyond what a double holds, or gives a top-level member
// twice; false with `problem` empty when the sink stopped the reading.
bool ReadJson(const std::string& text, Json* root, std::string* problem,
              JsonItemSink* sink = nullptr);

// A short excerpt of a value for messages: at most about 60 characters, whatever the value
// holds, made without walking more of it than the excerpt shows.
std::string JsonExcerpt(const Json& value);
inline std::string JsonExcerpt(const JsonItem& value) { return JsonExcerpt(value.toJson()); }

}  // namespace zhost
