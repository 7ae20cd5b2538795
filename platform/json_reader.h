// Reading a JSON text into a tree for the document file and the registry file. The text
// comes from outside, so the reader refuses nesting past a small depth before anything
// recurses over the tree, keeps the work linear in the text's size, and names the place of
// every problem (a number too large to hold included). The items of chosen top-level arrays
// can be handed over one by one as they are parsed, so that a long list never stands in
// memory as a tree.
#pragma once
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace zhost {

using Json = nlohmann::json;

// Far deeper than any file of this program nests (an entry's note flags sit at depth 8).
const size_t kMaxJsonDepth = 32;

class JsonItemSink {
public:
    virtual ~JsonItemSink() = default;
    // True when the items of the top-level array `member` go to `item` instead of the tree.
    virtual bool streams(const std::string& member) const = 0;
    // One item of such an array. False stops the reading; the sink keeps its own message.
    virtual bool item(const std::string& member, size_t index, const Json& value) = 0;
};

// Reads `text` into `root`. False with `problem` set when the text is not JSON, nests deeper
// than kMaxJsonDepth, holds a number beyond what a double holds, or gives a top-level member
// twice; false with `problem` empty when the sink stopped the reading.
bool ReadJson(const std::string& text, Json* root, std::string* problem,
              JsonItemSink* sink = nullptr);

// A short excerpt of a value for messages: at most about 60 characters, whatever the value
// holds, made without walking more of it than the excerpt shows.
std::string JsonExcerpt(const Json& value);

}  // namespace zhost
