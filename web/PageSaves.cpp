#include "web/PageSaves.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "Assets/Scripts/SaveManager.h"
#include "Platform/DataFolder.h"
#include "Platform/SaveTransfer.h"
#include "Platform/World.h"

namespace {
class PageSaveTransfer final : public tf::SaveTransfer {
public:
    void Export() override { EM_ASM({ Module.twofloorsExportSaves(); }); }
    void Import() override { EM_ASM({ Module.twofloorsImportSaves(); }); }
};
PageSaveTransfer g_transfer;

void Persist(const std::string&) {
    EM_ASM({ Module.twofloorsPersistSaves(); });
}
}  // namespace

namespace page_saves {

void PersistEveryChange() { tf::DataFolder::SetOnChanged(&Persist); }

void OfferTransfer(tf::World& world) { world.ProvideService<tf::SaveTransfer>(&g_transfer); }

}  // namespace page_saves

extern "C" {
/// Why `bytes` cannot be the save file `name` (a string the caller frees with free()), or
/// null when they are a whole one.
EMSCRIPTEN_KEEPALIVE char* twofloors_check_save(const char* name, const std::uint8_t* bytes, int size) {
    const std::string why = SaveManager::CheckSaveFile(name, {bytes, static_cast<size_t>(std::max(size, 0))});
    return why.empty() ? nullptr : strdup(why.c_str());
}
}
