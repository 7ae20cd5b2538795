/*
 * Moves MusicXML between disk and a pugixml tree, plain or zipped. On loading, the bytes are read
 * whole, unpacked if they start like a zip, and checked for element count, nesting and root
 * element, so a caller gets a tree only after every limit has held. On saving, the tree becomes
 * text, is zipped in memory if the path asks for it, and only the finished bytes replace the file.
 * Failures travel up as false with a message, to which the loading function adds the path.
 */
#include "musicxml/musicxml_file.h"

#include <zip.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>

#include "platform/regular_file.h"

namespace zmusicxml {

namespace {

const char kContainerPath[] = "META-INF/container.xml";
const char kMimeType[] = "application/vnd.recordare.musicxml";

// zip_discard drops the archive without writing anything, which suits both an archive opened for
// reading and a half-built one given up on an error.
struct ZipCloser {
    void operator()(zip_t* zip) const { zip_discard(zip); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

// These four bytes open the first member's header in a zip. The size is tested first so that
// memcmp never reads past a shorter input.
bool IsZip(const char* data, size_t size) {
    return size >= 4 && memcmp(data, "PK\x03\x04", 4) == 0;
}

// One member of the archive, unpacked up to the limit. The size the archive states is not
// trusted: reading stops as soon as more than the limit comes out.
bool ReadMember(zip_t* zip, const char* name, size_t limit, std::string* out, std::string* error) {
    zip_int64_t index = zip_name_locate(zip, name, 0);
    if (index < 0) {
        *error = std::string("the compressed file has no ") + name;
        return false;
    }
    zip_file_t* file = zip_fopen_index(zip, (zip_uint64_t)index, 0);
    if (file == nullptr) {
        *error = std::string("the compressed file is damaged: ") + zip_strerror(zip);
        return false;
    }
    out->clear();
    char buffer[1 << 16];
    bool ok = true;
    for (;;) {
        zip_int64_t got = zip_fread(file, buffer, sizeof buffer);
        // The message is taken from the file handle, so it must be built before zip_fclose. For
        // that reason the loop is left by break, and all its ways out share the one close below.
        if (got < 0) {
            *error = std::string("the compressed file is damaged: ") + zip_file_strerror(file);
            ok = false;
            break;
        }
        if (got == 0) break;
        // Tested before appending, so the output never grows past the limit; a member of exactly
        // the limit still passes. With a limit of 512 MB, the shift by 20 prints 512.
        if (out->size() + (size_t)got > limit) {
            *error = std::string(name) + " unpacks to more than " + std::to_string(limit >> 20) +
                     " MB, which is refused";
            ok = false;
            break;
        }
        out->append(buffer, (size_t)got);
    }
    zip_fclose(file);
    return ok;
}

// The root file the container names: its first rootfile of MusicXML (or without a type).
std::string RootFileName(const std::string& container) {
    // A container that does not parse and one that lists no fitting root file both give an empty
    // name, which Unpack reports as one error.
    pugi::xml_document doc;
    if (!doc.load_buffer(container.data(), container.size())) return std::string();
    for (pugi::xml_node root : doc.child("container").child("rootfiles").children("rootfile")) {
        std::string type = root.attribute("media-type").value();
        // Other renderings of the score may be listed too, under their own media types, and are
        // passed over.
        if (type.empty() || type == "application/vnd.recordare.musicxml+xml")
            return root.attribute("full-path").value();
    }
    return std::string();
}

bool Unpack(const char* data, size_t size, const ReadLimits& limits, std::string* xml,
            std::string* error) {
    zip_error_t zerr;
    zip_error_init(&zerr);
    // The 0 tells libzip not to free the buffer. It is not copied either, so the data must stay
    // valid until the archive is closed.
    zip_source_t* source = zip_source_buffer_create(data, size, 0, &zerr);
    if (source == nullptr) {
        *error = "the compressed file cannot be read";
        return false;
    }
    ZipHandle zip(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zerr));
    if (!zip) {
        // The archive takes over the source only when opening succeeds; after a failure it still
        // belongs to this function. The error is finished only once its text has been copied into
        // the message.
        zip_source_free(source);
        *error = std::string("the compressed file is damaged: ") + zip_error_strerror(&zerr);
        zip_error_fini(&zerr);
        return false;
    }
    zip_error_fini(&zerr);
    std::string container;
    if (!ReadMember(zip.get(), kContainerPath, limits.xmlBytes, &container, error)) return false;
    std::string root = RootFileName(container);
    if (root.empty()) {
        *error =
            std::string("the compressed file's ") + kContainerPath + " names no MusicXML root file";
        return false;
    }
    // The limit holds for each member separately, the container and the score.
    return ReadMember(zip.get(), root.c_str(), limits.xmlBytes, xml, error);
}

// Nesting deeper than the limit is refused before any reader walks the tree.
bool WithinDepth(const pugi::xml_document& doc, int limit) {
    struct Walker : pugi::xml_tree_walker {
        int limit;
        bool deep = false;
        bool for_each(pugi::xml_node&) override {
            // The root element has depth 0, so a limit of 64 admits depths 0 to 63 and refuses the
            // 65th level. Text nodes count as a level of their own. Returning false ends the walk
            // at once.
            if (depth() >= limit) {
                deep = true;
                return false;
            }
            return true;
        }
    } walker;
    walker.limit = limit;
    // pugixml offers traverse only on a non-const node; the walker itself changes nothing in the
    // tree.
    const_cast<pugi::xml_document&>(doc).traverse(walker);
    return !walker.deep;
}

// The start tags in the text, counted before any tree is built: at most one element each.
size_t StartTags(const char* data, size_t size) {
    size_t count = 0;
    // In "<a><b/></a>" this counts 2, as the closing tag is passed over. A '<' inside a comment or
    // CDATA may be counted as well, so the result can be too high but not too low. After a '<' in
    // the last byte the remaining length is 0 and memchr ends the loop.
    for (const char* p = data; (p = (const char*)memchr(p, '<', size - (size_t)(p - data)));) {
        ++p;
        if (p < data + size && *p != '/' && *p != '?' && *p != '!') ++count;
    }
    return count;
}

bool ParseXml(const char* data, size_t size, const ReadLimits& limits, pugi::xml_document* doc,
              std::string* error) {
    if (StartTags(data, size) > limits.elements) {
        *error = "the score has more than " + std::to_string(limits.elements) +
                 " elements, which is refused";
        return false;
    }
    // pugixml keeps a DOCTYPE as it stands and expands no entity but the predefined ones,
    // so nothing outside the file is ever opened.
    pugi::xml_parse_result result = doc->load_buffer(data, size, pugi::parse_default);
    if (!result) {
        *error = std::string("not a MusicXML file: ") + result.description() + " at byte " +
                 std::to_string(result.offset);
        return false;
    }
    if (!WithinDepth(*doc, limits.depth)) {
        *error = "elements are nested deeper than " + std::to_string(limits.depth) +
                 " levels, which is refused";
        return false;
    }
    std::string root = doc->document_element().name();
    if (root == "score-timewise") {
        *error = "a timewise MusicXML score is not read; save it as partwise MusicXML";
        return false;
    }
    if (root != "score-partwise") {
        *error = "not a MusicXML score: its root element is <" + root + ">";
        return false;
    }
    return true;
}

// The container that names the root file, as XML: the name is escaped as any attribute.
std::string ContainerText(const std::string& rootName) {
    pugi::xml_document doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root =
        doc.append_child("container").append_child("rootfiles").append_child("rootfile");
    root.append_attribute("full-path") = rootName.c_str();
    root.append_attribute("media-type") = "application/vnd.recordare.musicxml+xml";
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

// The bytes of a compressed score: the mimetype first and stored, so that a reader can tell
// the file by its start, then the container and the score. Built in memory, so that the file
// is written as any other output.
bool Zip(const std::string& xml, const std::string& rootName, std::string* bytes,
         std::string* error) {
    zip_error_t zerr;
    zip_error_init(&zerr);
    // A null buffer of length 0 gives an empty source in memory that libzip can write the archive
    // into.
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &zerr);
    zip_error_fini(&zerr);
    if (target == nullptr) {
        *error = "cannot compress the score";
        return false;
    }
    zip_error_init(&zerr);
    ZipHandle zip(zip_open_from_source(target, ZIP_TRUNCATE, &zerr));
    zip_error_fini(&zerr);
    if (!zip) {
        zip_source_free(target);
        *error = "cannot compress the score";
        return false;
    }
    zip_source_keep(target);  // it outlives the archive, whose bytes it holds
    // Declared after the archive handle and so released before it. Each drops its own reference,
    // which keeps the source alive for reading after zip_close.
    std::unique_ptr<zip_source_t, void (*)(zip_source_t*)> kept(target, zip_source_free);
    // The members' sources point into these strings without copying them, and libzip reads them
    // only in zip_close, so they must live until then.
    const std::string container = ContainerText(rootName), mime = kMimeType;
    // The archive receives its members in the order of this array.
    const std::pair<std::string, const std::string*> members[] = {
        {"mimetype", &mime}, {kContainerPath, &container}, {rootName, &xml}};
    for (const auto& member : members) {
        const std::string& text = *member.second;
        zip_source_t* source = zip_source_buffer(zip.get(), text.data(), text.size(), 0);
        zip_int64_t index =
            source ? zip_file_add(zip.get(), member.first.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // zip_file_add takes the source over only on success.
            if (source) zip_source_free(source);
            *error = std::string("cannot compress the score: ") + zip_strerror(zip.get());
            return false;
        }
        // Comparing addresses picks out the mimetype; the other members keep the default
        // compression.
        if (member.second == &mime)
            zip_set_file_compression(zip.get(), (zip_uint64_t)index, ZIP_CM_STORE, 0);
    }
    // The compressing and writing happen here. On failure the archive stays open, and the handle
    // discards it.
    if (zip_close(zip.get()) != 0) {
        *error = std::string("cannot compress the score: ") + zip_strerror(zip.get());
        return false;
    }
    // A successful zip_close has already freed the archive, so the handle must let go of it or it
    // would be freed twice.
    zip.release();
    bool ok = zip_source_open(target) == 0;
    if (ok && zip_source_seek(target, 0, SEEK_END) == 0) {
        zip_int64_t size = zip_source_tell(target);
        ok = size >= 0 && zip_source_seek(target, 0, SEEK_SET) == 0;
        if (ok) {
            bytes->resize((size_t)size);
            ok = zip_source_read(target, &(*bytes)[0], (zip_uint64_t)size) == size;
        }
    }
    zip_source_close(target);
    if (!ok) *error = "cannot compress the score";
    return ok;
}

// The folder is cut off first, so that a dot in a folder's name is not taken for the extension.
// "/scores/a.b.mxl" gives "a.b", and the zipped score is then named "a.b.musicxml".
std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

// The size test keeps the index below from wrapping around. The casts are needed because tolower
// is undefined for negative values, which bytes above 127 have where char is signed.
bool EndsWith(const std::string& text, const std::string& suffix) {
    if (text.size() < suffix.size()) return false;
    for (size_t i = 0; i < suffix.size(); ++i)
        if (tolower((unsigned char)text[text.size() - suffix.size() + i]) !=
            tolower((unsigned char)suffix[i]))
            return false;
    return true;
}

// The content decides, not the file name: a zip named .xml is unpacked all the same. The unpacked
// text passes the same checks as plain XML.
bool ParseMusicXml(const char* data, size_t size, const ReadLimits& limits, pugi::xml_document* doc,
                   std::string* error) {
    if (!IsZip(data, size)) return ParseXml(data, size, limits, doc, error);
    std::string xml;
    if (!Unpack(data, size, limits, &xml, error)) return false;
    return ParseXml(xml.data(), xml.size(), limits, doc, error);
}

bool LoadMusicXml(const std::string& path, const ReadLimits& limits, pugi::xml_document* doc,
                  std::string* error) {
    // A regular file only, opened without waiting: a FIFO or a device could block or never end.
    std::string data, problem;
    if (!zhost::ReadRegularFile(path, limits.fileBytes, &data, &problem)) {
        *error = path + " " + problem;
        return false;
    }
    if (!ParseMusicXml(data.data(), data.size(), limits, doc, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}

bool SaveMusicXml(const std::string& path, const pugi::xml_document& doc, std::string* error) {
    // pugixml hands over its output in pieces, so each call appends.
    struct StringWriter : pugi::xml_writer {
        std::string text;
        void write(const void* data, size_t size) override { text.append((const char*)data, size); }
    } writer;
    doc.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
    std::string bytes;
    if (!EndsWith(path, ".mxl"))
        bytes.swap(writer.text);
    else if (!Zip(writer.text, BaseName(path) + ".musicxml", &bytes, error))
        return false;
    std::string problem;
    // Reached only with complete bytes, so a score that fails to compress leaves any file at the
    // path as it was.
    if (zhost::ReplaceFile(path, bytes, &problem, zhost::MissingFolder::Refuse)) return true;
    *error = path + ": " + problem;
    return false;
}

}  // namespace zmusicxml
