#pragma once

// The page's files as the program carries them: each asset compressed as one Brotli stream
// (window 2^22), keyed by its absolute path, and how the application origin answers a request
// from them. The build generates the embedded set from the page's build folder (tools/
// embed_assets); `embedded()` is defined in that generated source.
//
// Lookup of a requested path: the path itself; else the path followed by ".html"; else the path
// followed by "/index.html"; else "/index.html". A path the set does not hold is therefore
// answered with the page document; only a set without a page document answers 404.

#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace quorvane_app::shell::assets {

/// One file of the page: its compressed bytes and its size once decompressed.
struct Asset {
    std::string_view path;
    const unsigned char* compressed;
    std::size_t compressed_size;
    std::size_t size;
};

class AssetSet {
public:
    /// The assets given, which must outlive the set; a path given twice is a defect.
    explicit AssetSet(std::span<const Asset> assets);

    /// The asset at exactly this path, or null.
    const Asset* find(std::string_view path) const;
    /// The asset that answers a request for `path`, in the lookup order above; null only when
    /// the set holds no page document.
    const Asset* lookup(std::string_view path) const;
    std::size_t size() const { return by_path_.size(); }

private:
    std::map<std::string_view, const Asset*, std::less<>> by_path_;
};

/// The asset's bytes. A stream that does not decompress to its recorded size is a defect of the
/// build that made it.
std::string decompressed(const Asset& asset);

/// The Content-Type of a path by its extension ("application/octet-stream" for an unknown one).
std::string_view mime_type(std::string_view path);

/// The page's content security policy, with the local HTTP origin of the command channel.
std::string content_security_policy(std::string_view channel_origin);

/// What the application origin answers for one request.
struct Response {
    int status = 200;
    std::string content_type;
    std::string body;
    /// The content security policy header: set on HTML only.
    std::string policy;
};

/// The answer to a request for `path` from the set, the policy set on an HTML answer.
Response serve(const AssetSet& assets, std::string_view path, std::string_view policy);

/// The assets built into this program (the generated source).
const AssetSet& embedded();

}  // namespace quorvane_app::shell::assets
