#include "platform/api/dialog_template.h"

#include <map>

namespace {

// Filled while static objects are built, so it is made on first use.
std::map<int, const DialogTemplate*>& templates() {
    static std::map<int, const DialogTemplate*> byId;
    return byId;
}

}  // namespace

DialogTemplateRegistration::DialogTemplateRegistration(const DialogTemplate& dialogTemplate) {
    templates()[dialogTemplate.id] = &dialogTemplate;
}

const DialogTemplate* findDialogTemplate(int id) {
    const auto found = templates().find(id);
    return found == templates().end() ? nullptr : found->second;
}
