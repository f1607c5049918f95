// The in-memory property store of the tests: the stored properties of each
// entity id, and answers queued per interface slot by fail(). The stores
// that serve an interface of the scriptable back end build on it
// (ClientPropertyStore, SubclientStore, InstanceStore,
// SubclientPropertyStore, EntityPropertyStore).
//
// Names match without regard to case: a write of a stored name replaces its
// value and type, a new name is appended; a removal drops every property of
// the name. properties() keeps storage order.
#pragma once

#include <deque>
#include <list>
#include <map>
#include <string>
#include <vector>

class ApplProperty;
class PropCallBack;

namespace tb {

struct StoredProperty {
    std::string name;
    unsigned long type = 0;
    std::string value;
    unsigned long propId = 0;
};

class PropertyStore {
public:
    void put(unsigned long id, const std::string& name, unsigned long type, const std::string& value,
             unsigned long propId = 0);
    // The stored property of that name (case ignored), or null.
    const StoredProperty* find(unsigned long id, const std::string& name) const;
    const std::vector<StoredProperty>& properties(unsigned long id) const;
    // The stored properties of id, for a test that edits them by hand.
    std::vector<StoredProperty>& edit(unsigned long id) { return props_[id]; }
    void clear() { props_.clear(); }

    // The next call of that slot answers status (and text, written into the
    // operation's error text) without changing the store. deliverFirst: the
    // store hands out what it holds (to the callback or the out-values)
    // before answering, where the slot's store says so.
    void fail(int slot, int status, const std::string& text = {}, bool deliverFirst = false);

protected:
    struct Failure {
        int status;
        std::string text;
        bool deliverFirst;
    };
    // Takes the next queued failure of the slot; false when there is none.
    bool takeFailure(int slot, Failure& f);
    // The failure's answer: its text (when it has one) into err; its status.
    static int answer(const Failure& f, std::string& err);
    // The next failure of the slot answered (deliver := its deliverFirst);
    // 0, with deliver unchanged, when none is queued.
    int answerFailure(int slot, std::string& err, bool& deliver);
    // Removes every stored property of the name.
    void remove(unsigned long id, const std::string& name);

    // Bodies of the four property operations of a serving store. A queued
    // failure of the slot answers and changes nothing (a load whose failure
    // has deliverFirst hands out the stored properties first). Otherwise the
    // load hands each stored property of id to the callback, in storage
    // order; the write stores each record; the removals remove the records'
    // names or the names. Null records are skipped. 0 on success.
    int loadProperties(int slot, unsigned long id, std::string& err, PropCallBack* callback);
    int writeProperties(int slot, unsigned long id, const std::list<const ApplProperty*>& records,
                        std::string& err);
    int removeProperties(int slot, unsigned long id, const std::list<const ApplProperty*>& records,
                         std::string& err);
    int removePropertyNames(int slot, unsigned long id, const std::list<std::string>& names, std::string& err);

private:
    std::map<unsigned long, std::vector<StoredProperty>> props_;
    std::map<int, std::deque<Failure>> failures_;
};

}  // namespace tb
