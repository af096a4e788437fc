#include "engine/render/Material.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"

namespace lw {

namespace {

std::shared_ptr<Material> loadMaterial(const ResourceFile& f, std::string& err) {
    std::ifstream in(f.file);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        err = f.file.string() + ": a material must be a JSON object";
        return nullptr;
    }
    Material::Mode mode = Material::Mode::Normal;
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
    if (!st.is_number_integer()) {
        err = f.file.string() + ": stencil: expected an integer";
        return nullptr;
    }
    return std::make_shared<Material>(f.path, mode, st.get<int>());
}

const bool g_materialLoader =
    (Resources::registerLoader<Material>({".mat", ".json"}, loadMaterial), true);

}  // namespace

}  // namespace lw
