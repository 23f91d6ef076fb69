/*
 * Checks how compressed assets are found by path, unpacked, given a content type and served.
 * Packed compresses a text at run time and owns the bytes, Site keeps the Packed values together
 * with the Asset records that point into them, and an AssetSet is made from those records. The
 * Site therefore stays alive for as long as the set is read. The answers of lookup, serve,
 * decompressed and mime_type are then compared with the texts that went in and with fixed strings.
 */
#include "app/shell/assets.hpp"

#include <cstdint>
#include <string>
#include <vector>

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_app::shell::assets {
namespace {

/// A file compressed as the build compresses it (quality 11, window 2^22).
struct Packed {
    std::string path;
    std::string text;
    std::vector<std::uint8_t> bytes;

    Packed(std::string p, std::string t) : path(std::move(p)), text(std::move(t)) {
        // The encoder takes size as the room in the buffer and gives it back as the number of
        // bytes written, so the buffer starts at the largest length needed plus 16 spare bytes and
        // is cut to the real length afterwards.
        std::size_t size = BrotliEncoderMaxCompressedSize(text.size()) + 16;
        bytes.resize(size);
        BrotliEncoderCompress(11, 22, BROTLI_MODE_GENERIC, text.size(),
                              reinterpret_cast<const std::uint8_t*>(text.data()), &size, bytes.data());
        bytes.resize(size);
    }
    // The record points into this object's bytes, so it is usable only while this Packed lives and
    // its buffer stays put. The last value is the uncompressed length, not the length of the
    // stream.
    Asset asset() const { return {path, bytes.data(), bytes.size(), text.size()}; }
};

struct Site {
    explicit Site(std::vector<Packed> files) : packed(std::move(files)) {
        // Reads packed because files has already been moved from. A copied Site would carry
        // records that still point into the buffers of its source.
        for (const Packed& file : packed) assets.push_back(file.asset());
    }
    std::vector<Packed> packed;
    std::vector<Asset> assets;
};

Site page_site() {
    return Site(std::vector<Packed>{{"/index.html", "<!doctype html><p>page</p>"},
                 {"/about.html", "<p>about</p>"},
                 {"/pages-preview/index.html", "<p>preview</p>"},
                 {"/assets/index-1a2b.js", "export default 1;"},
                 {"/l10n-manifest.json", "{}"}});
}

// A path is tried as it stands, then with ".html", then with "/index.html" below it, and what
// still has no match gets the page document. "/about" stops at the second step, "/pages-preview"
// at the third, and "/assets/", which has no index of its own, falls through to "/index.html".
TEST(AssetLookup, FollowsThePathThenHtmlThenIndexThenThePageDocument) {
    const Site site = page_site();
    const AssetSet set(site.assets);
    const struct {
        const char* requested;
        const char* answered;
    } cases[] = {
        {"/assets/index-1a2b.js", "/assets/index-1a2b.js"},
        {"/about.html", "/about.html"},
        {"/about", "/about.html"},
        {"/pages-preview", "/pages-preview/index.html"},
        {"/pages-preview/", "/pages-preview/index.html"},
        {"/", "/index.html"},
        {"", "/index.html"},
        {"/END_USER_LICENCE.txt", "/index.html"},
        {"/THIRD_PARTY_NOTICES.txt", "/index.html"},
        {"/assets/", "/index.html"},
        {"/assets/../index.html", "/index.html"},
        {"/ABOUT", "/index.html"},  // paths are exact
    };
    for (const auto& c : cases) {
        const Asset* asset = set.lookup(c.requested);
        ASSERT_NE(asset, nullptr) << c.requested;
        EXPECT_EQ(asset->path, c.answered) << c.requested;
    }
}

// The last step of the lookup needs "/index.html" in the set. Without it lookup gives null, which
// serve turns into status 404.
TEST(AssetLookup, ASetWithoutPageDocumentAnswers404ForWhatItLacks) {
    const Site site(std::vector<Packed>{{"/assets/a.js", "1"}});
    const AssetSet set(site.assets);
    EXPECT_EQ(set.lookup("/missing"), nullptr);
    EXPECT_EQ(serve(set, "/missing", "policy").status, 404);
    EXPECT_EQ(serve(set, "/assets/a.js", "policy").body, "1");
    const AssetSet empty(std::span<const Asset>{});
    EXPECT_EQ(serve(empty, "/", "policy").status, 404);
}

TEST(AssetLookup, APathGivenTwiceIsADefectOfTheBuild) {
    const Site site(std::vector<Packed>{{"/index.html", "a"}, {"/index.html", "b"}});
    EXPECT_THROW(AssetSet{site.assets}, quorvane_core::Defect);
}

TEST(AssetServing, DecompressesAndSetsThePolicyOnHtmlOnly) {
    const Site site = page_site();
    const AssetSet set(site.assets);
    const std::string policy = content_security_policy("http://ipc.localhost");
    EXPECT_EQ(policy, "default-src 'self'; connect-src ipc: http://ipc.localhost; img-src 'self' data:; style-src 'self'");

    // No licence file is in the set, so the page document answers with status 200. The content
    // type and the policy follow the asset that was found, not the ".txt" that was requested.
    const Response page = serve(set, "/END_USER_LICENCE.txt", policy);
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.body, "<!doctype html><p>page</p>");
    EXPECT_EQ(page.content_type, "text/html; charset=utf-8");
    EXPECT_EQ(page.policy, policy);

    const Response script = serve(set, "/assets/index-1a2b.js", policy);
    EXPECT_EQ(script.body, "export default 1;");
    EXPECT_EQ(script.content_type, "text/javascript; charset=utf-8");
    EXPECT_EQ(script.policy, "");
}

TEST(AssetServing, ALargeAssetComesBackWhole) {
    std::string text;
    // The products stay below 2^31 (39999 * 7919 = 316752081), and the remainders run 0, 7919,
    // 5831 and so on without repeating for 10007 lines.
    for (int line = 0; line < 40000; ++line) text += "line " + std::to_string(line * 7919 % 10007) + "\n";
    const Site site(std::vector<Packed>{{"/big.js", text}});
    EXPECT_EQ(decompressed(site.assets[0]), text);
}

// Each case alters one field in a fresh copy of the record: a stream cut by three bytes, a sound
// stream whose stated size is one too large, and bytes of the right count that are no valid
// stream.
TEST(AssetServing, ADamagedOrMissizedStreamIsADefect) {
    const Packed file("/a.js", "some text to compress, some text to compress");
    Asset shorter = file.asset();
    shorter.compressed_size -= 3;
    EXPECT_THROW(decompressed(shorter), quorvane_core::Defect);
    Asset wrong_size = file.asset();
    wrong_size.size += 1;
    EXPECT_THROW(decompressed(wrong_size), quorvane_core::Defect);
    std::vector<std::uint8_t> garbage(file.bytes.size(), 0xff);
    Asset damaged = file.asset();
    damaged.compressed = garbage.data();
    EXPECT_THROW(decompressed(damaged), quorvane_core::Defect);
}

// Only the part after the last dot of the last path segment counts: "/archive.tar.gz" is judged by
// "gz", and the dot in "/folder.js/file" belongs to a folder. Unknown or absent extensions give
// the octet-stream type.
TEST(AssetTypes, ByExtension) {
    const struct {
        const char* path;
        const char* type;
    } cases[] = {
        {"/index.html", "text/html; charset=utf-8"},
        {"/assets/index-abc.js", "text/javascript; charset=utf-8"},
        {"/assets/pages-template-abc.js", "text/javascript; charset=utf-8"},
        {"/assets/index-abc.css", "text/css; charset=utf-8"},
        {"/l10n-manifest.json", "application/json"},
        {"/icon.png", "image/png"},
        {"/logo.svg", "image/svg+xml"},
        {"/notes.txt", "text/plain; charset=utf-8"},
        {"/archive.tar.gz", "application/octet-stream"},
        {"/folder.js/file", "application/octet-stream"},
        {"/.html", "text/html; charset=utf-8"},
        {"/README", "application/octet-stream"},
    };
    for (const auto& c : cases) EXPECT_EQ(mime_type(c.path), c.type) << c.path;
}

}  // namespace
}  // namespace quorvane_app::shell::assets
