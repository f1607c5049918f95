#include "PropertyStore.h"

#include "AppMgr/Properties.h"

namespace tb {

namespace {
const std::vector<StoredProperty> kNone;
}

void PropertyStore::put(unsigned long id, const std::string& name, unsigned long type, const std::string& value,
                        unsigned long propId)
{
    std::vector<StoredProperty>& props = props_[id];
    for (StoredProperty& p : props) {
        if (propertyNamesMatch(p.name, name, false)) {
            p.type = type;
            p.value = value;
            return;
        }
    }
    props.push_back({name, type, value, propId});
}

const StoredProperty* PropertyStore::find(unsigned long id, const std::string& name) const
{
    for (const StoredProperty& p : properties(id))
        if (propertyNamesMatch(p.name, name, false)) return &p;
    return nullptr;
}

const std::vector<StoredProperty>& PropertyStore::properties(unsigned long id) const
{
    auto it = props_.find(id);
    return it == props_.end() ? kNone : it->second;
}

void PropertyStore::fail(int slot, int status, const std::string& text, bool deliverFirst)
{
    failures_[slot].push_back({status, text, deliverFirst});
}

bool PropertyStore::takeFailure(int slot, Failure& f)
{
    auto it = failures_.find(slot);
    if (it == failures_.end() || it->second.empty()) return false;
    f = it->second.front();
    it->second.pop_front();
    return true;
}

int PropertyStore::answer(const Failure& f, std::string& err)
{
    if (!f.text.empty()) err = f.text;
    return f.status;
}

int PropertyStore::answerFailure(int slot, std::string& err, bool& deliver)
{
    Failure f;
    if (!takeFailure(slot, f)) return 0;
    deliver = f.deliverFirst;
    return answer(f, err);
}

void PropertyStore::remove(unsigned long id, const std::string& name)
{
    std::vector<StoredProperty>& props = props_[id];
    for (auto it = props.begin(); it != props.end();) {
        if (propertyNamesMatch(it->name, name, false))
            it = props.erase(it);
        else
            ++it;
    }
}

}  // namespace tb
