// An attribute list for calling element handlers directly: name/value pairs converted to the
// parser's strings, as the SAX parser hands them over.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include <xercesc/sax/AttributeList.hpp>
#include <xercesc/util/XMLString.hpp>

// Holds name/value pairs as XMLCh strings, transcoded once on construction and released on
// destruction. The lookups by index or name return pointers into that storage, so a result must
// not be released by the caller or used after the list is gone.
class TestAttributes : public xercesc::AttributeList {
public:
    using Pairs = std::vector<std::pair<const char*, const char*>>;
    TestAttributes(std::initializer_list<std::pair<const char*, const char*>> pairs)
        : TestAttributes(Pairs(pairs)) {}
    explicit TestAttributes(const Pairs& pairs) {
        for (const auto& p : pairs)
            items_.push_back(
                {xercesc::XMLString::transcode(p.first), xercesc::XMLString::transcode(p.second)});
    }
    ~TestAttributes() override {
        for (Item& item : items_) {
            xercesc::XMLString::release(&item.name);
            xercesc::XMLString::release(&item.value);
        }
    }
    // A copy would hold the same raw pointers, and both destructors would release them.
    TestAttributes(const TestAttributes&) = delete;
    TestAttributes& operator=(const TestAttributes&) = delete;

    XMLSize_t getLength() const override { return items_.size(); }
    const XMLCh* getName(const XMLSize_t index) const override {
        return index < items_.size() ? items_[index].name : nullptr;
    }
    // Answers CDATA even for an index past the end, where getName and getValue return null.
    const XMLCh* getType(const XMLSize_t) const override { return kCdata(); }
    const XMLCh* getValue(const XMLSize_t index) const override {
        return index < items_.size() ? items_[index].value : nullptr;
    }
    const XMLCh* getType(const XMLCh* const) const override { return kCdata(); }
    // The first match wins: with ID=1 and then ID=2, asking for ID gives 1. An absent name gives
    // null.
    const XMLCh* getValue(const XMLCh* const name) const override {
        for (const Item& item : items_)
            if (xercesc::XMLString::equals(item.name, name)) return item.value;
        return nullptr;
    }
    // The result points into items_, not into the temporary name, so releasing wide before
    // returning leaves it valid.
    const XMLCh* getValue(const char* const name) const override {
        XMLCh* wide = xercesc::XMLString::transcode(name);
        const XMLCh* value = getValue(static_cast<const XMLCh*>(wide));
        xercesc::XMLString::release(&wide);
        return value;
    }

private:
    struct Item {
        XMLCh* name;
        XMLCh* value;
    };
    static const XMLCh* kCdata() {
        static const XMLCh cdata[] = {'C', 'D', 'A', 'T', 'A', 0};
        return cdata;
    }
    std::vector<Item> items_;
};
