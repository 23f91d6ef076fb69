#include "app/shell/assets.hpp"

#include <array>
#include <utility>

#include <brotli/decode.h>
#include <fmt/format.h>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_app::shell::assets {

AssetSet::AssetSet(std::span<const Asset> assets) {
    for (const Asset& asset : assets) {
        if (!by_path_.emplace(asset.path, &asset).second)
            throw quorvane_core::Defect(fmt::format("the asset {} is embedded twice", asset.path));
    }
}

const Asset* AssetSet::find(std::string_view path) const {
    const auto found = by_path_.find(path);
    return found == by_path_.end() ? nullptr : found->second;
}

const Asset* AssetSet::lookup(std::string_view path) const {
    const std::string base(path);
    // "/" and "/folder/" name their index page; the joined "//index.html" would never match.
    const std::string index = !base.empty() && base.back() == '/' ? base + "index.html" : base + "/index.html";
    for (const std::string& candidate : {base, base + ".html", index, std::string("/index.html")}) {
        if (const Asset* asset = find(candidate)) return asset;
    }
    return nullptr;
}

std::string decompressed(const Asset& asset) {
    std::string bytes(asset.size, '\0');
    std::size_t written = bytes.size();
    const auto status = BrotliDecoderDecompress(asset.compressed_size, asset.compressed, &written,
                                                reinterpret_cast<std::uint8_t*>(bytes.data()));
    if (status != BROTLI_DECODER_RESULT_SUCCESS || written != asset.size)
        throw quorvane_core::Defect(fmt::format("the embedded asset {} does not decompress to its {} bytes",
                                                asset.path, asset.size));
    return bytes;
}

std::string_view mime_type(std::string_view path) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kTypes{{
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".txt", "text/plain; charset=utf-8"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
        {".ico", "image/x-icon"},
        {".woff2", "font/woff2"},
        {".wasm", "application/wasm"},
        {".map", "application/json"},
    }};
    const auto slash = path.rfind('/');
    const auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    if (dot != std::string_view::npos) {
        const auto extension = name.substr(dot);
        for (const auto& [known, type] : kTypes) {
            if (extension == known) return type;
        }
    }
    return "application/octet-stream";
}

std::string content_security_policy(std::string_view channel_origin) {
    return fmt::format("default-src 'self'; connect-src ipc: {}; img-src 'self' data:; style-src 'self'",
                       channel_origin);
}

Response serve(const AssetSet& assets, std::string_view path, std::string_view policy) {
    const Asset* asset = assets.lookup(path);
    if (asset == nullptr) return {404, "text/plain; charset=utf-8", "not found", {}};
    Response response{200, std::string(mime_type(asset->path)), decompressed(*asset), {}};
    if (response.content_type.starts_with("text/html")) response.policy = std::string(policy);
    return response;
}

}  // namespace quorvane_app::shell::assets
