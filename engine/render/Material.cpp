/*
 * Reads a material from JSON and registers that reader for .mat and .json resources. A bad mode or
 * stencil gives null and a message naming the file and key, while an absent one takes its default.
 */
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>

#include "engine/platform/JsonFile.h"
#include "engine/resources/Resources.h"

namespace lw {

namespace {

// Stencil values are one byte.
constexpr int64_t kMaxStencil = 255;

std::shared_ptr<Material> loadMaterial(const ResourceFile& f, std::string& err) {
    nlohmann::json j;
    if (!JsonFile::read(f.file, j, err)) return nullptr;
    if (!j.is_object()) {
        err = f.file.string() + ": a material must be a JSON object";
        return nullptr;
    }
    Material::Mode mode = Material::Mode::Normal;
    if (j.contains("mode") && !j["mode"].is_string()) {
        err = f.file.string() + ": mode: expected a string";
        return nullptr;
    }
    // The type test above has to come first, as value() throws when the key holds another type.
    std::string m = j.value("mode", "normal");
    if (m == "stencilMask") {
        mode = Material::Mode::StencilMask;
    } else if (m == "drawInsideMask") {
        mode = Material::Mode::DrawInsideMask;
    } else if (m != "normal") {
        err = f.file.string() + ": mode: unknown value \"" + m + "\"";
        return nullptr;
    }
    const auto& st = j.contains("stencil") ? j["stencil"] : nlohmann::json(0);
    // Compared in 64 bits, so 4294967297 is refused instead of wrapping to 1 as an int.
    if (!st.is_number_integer() || st.get<int64_t>() < 0 || st.get<int64_t>() > kMaxStencil) {
        err = f.file.string() + ": stencil: expected an integer from 0 to " +
              std::to_string(kMaxStencil);
        return nullptr;
    }
    return std::make_shared<Material>(f.path, mode, st.get<int>());
}

// The comma expression runs the registration during static initialisation; the variable's value
// carries no meaning.
const bool g_materialLoader =
    (Resources::registerLoader<Material>({".mat", ".json"}, loadMaterial), true);

}  // namespace

}  // namespace lw
