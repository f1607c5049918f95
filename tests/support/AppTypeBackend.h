// The property store (PropertyStore.h) serving entity kinds whose
// properties travel through a load, a write and two removal slots
// (application type, backup set, extended properties), on top of the
// scriptable back end.
//
//   tb::EntityPropertyStore<AppTypeInterface, 8, 9, 10, 11> store;
//   store.serve(backend());                 // after install()
//   store.put("priority", 7, "3");
//
// The store holds the properties of one entity. The load slot hands each
// stored property to the PropCallBack argument and answers 0; the write slot
// stores each record (name matched without regard to case); the removal
// slots remove the records' names or the names. Arguments are found by their
// types, so the same store serves every kind with these slot shapes. Answers
// scripted with answer() still decide the status (the store has changed all
// the same).
//
// EntityStoreTest<Store> (below) is the fixture base of the tests of such an
// entity.
#pragma once

#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "AppMgr/ApplProperty.h"
#include "AppMgr/Properties.h"
#include "PropertyStore.h"
#include "RowWalker.h"
#include "ScriptableBackend.h"

namespace tb {

template <class Iface, int LoadSlot, int WriteSlot, int RemoveSlot, int RemoveByNameSlot>
class EntityPropertyStore : public PropertyStore {
public:
    using Interface = Iface;
    static constexpr int kLoadSlot = LoadSlot;
    static constexpr int kWriteSlot = WriteSlot;
    // The one entity's id in the underlying store.
    static constexpr unsigned long kEntity = 0;

    void serve(ScriptableBackend& backend)
    {
        backend.on<Iface, LoadSlot>([this](auto&&... a) {
            PropCallBack* cb = nullptr;
            ((cb = pick<PropCallBack*>(a, cb)), ...);
            if (cb)
                for (const StoredProperty& p : props()) cb->getPropertiesCallback(p.name, p.type, p.value, p.propId);
        });
        backend.on<Iface, WriteSlot>([&](auto&&... a) { (store(a), ...); });
        backend.on<Iface, RemoveSlot>([&](auto&&... a) { (removeRecords(a), ...); });
        backend.on<Iface, RemoveByNameSlot>([&](auto&&... a) { (removeNames(a), ...); });
    }

    using PropertyStore::find;
    using PropertyStore::put;
    // id: the property id the load hands out (a write keeps the stored one).
    void put(const std::string& name, unsigned long type, const std::string& value, unsigned long id = 0)
    {
        PropertyStore::put(kEntity, name, type, value, id);
    }
    const StoredProperty* find(const std::string& name) const { return PropertyStore::find(kEntity, name); }
    // The stored properties in storage order (a test may edit them).
    std::vector<StoredProperty>& props() { return edit(kEntity); }

private:
    template <class T, class A>
    static T pick(A& a, T current)
    {
        if constexpr (std::is_same_v<std::remove_cv_t<std::remove_reference_t<A>>, T>)
            return a;
        else
            return current;
    }

    template <class A>
    void store(A& a)
    {
        if constexpr (std::is_same_v<std::remove_cv_t<std::remove_reference_t<A>>, std::list<const ApplProperty*>>)
            for (const ApplProperty* r : a)
                if (r) put(r->getNameString(), static_cast<unsigned long>(r->getType()), r->getValueString());
    }

    template <class A>
    void removeRecords(A& a)
    {
        if constexpr (std::is_same_v<std::remove_cv_t<std::remove_reference_t<A>>, std::list<const ApplProperty*>>)
            for (const ApplProperty* r : a)
                if (r) remove(kEntity, r->getNameString());
    }

    template <class A>
    void removeNames(A& a)
    {
        if constexpr (std::is_same_v<std::remove_cv_t<std::remove_reference_t<A>>, std::list<std::string>>)
            for (const std::string& n : a) remove(kEntity, n);
    }
};

using AppTypePropertyStore = EntityPropertyStore<AppTypeInterface, 8, 9, 10, 11>;

// Fixture base: the scriptable back end with the store serving it, and a
// check at the end of every test that no interface object was left
// unreleased.
template <class Store>
class EntityStoreTest : public BackendTest {
protected:
    using Iface = typename Store::Interface;

    void SetUp() override
    {
        BackendTest::SetUp();
        store.serve(backend());
    }
    void TearDown() override
    {
        EXPECT_EQ(backend().live(), 0) << "interface objects left unreleased";
        BackendTest::TearDown();
    }
    // A fresh back end served by an emptied store.
    void restart()
    {
        backend().reset();
        backend().install();
        store.clear();
        store.serve(backend());
    }
    // Calls of one slot of the entity's interface, and property loads.
    template <int Slot>
    std::vector<Call> calls() { return backend().template calls<Iface, Slot>(); }
    int loads() { return static_cast<int>(calls<Store::kLoadSlot>().size()); }

    // The walker's view of the store (tb::walkRows): a fresh back end for
    // every row, the value stored under exactly the row's key, a put for the
    // removers.
    template <class E>
    RowHarness<E> rowHarness(std::function<std::unique_ptr<E>()> make)
    {
        RowHarness<E> h;
        h.restart = [this] { restart(); };
        h.make = std::move(make);
        rowStoreOf(h, store, Store::kEntity);
        return h;
    }

    // A setter row reaches the back end once, with one record holding the
    // value sent; the getter of its key then answers it on the same object
    // from one load.
    template <class E>
    void expectOneWrite(const std::vector<RowCase<E>>& rows, const RowCase<E>& set, E& entity)
    {
        std::string sent;
        ASSERT_EQ(set.write(entity, 0, sent), 0);
        EXPECT_EQ(calls<Store::kWriteSlot>().size(), 1u);
        ASSERT_EQ(store.props().size(), 1u);
        EXPECT_EQ(store.props()[0].value, sent);
        for (const RowCase<E>& get : rows) {
            if (get.shape != RowShape::Get || get.key != set.key || get.how == YkHow::Positive) continue;
            std::string shown;
            bool kept = false;
            EXPECT_EQ(get.read(entity, shown, kept), 0) << get.fn;
            EXPECT_EQ(shown, sent) << get.fn;
        }
        EXPECT_EQ(loads(), 1);
    }

    Store store;
};

}  // namespace tb
