// SPDX-License-Identifier: MIT
#include <Qim/Builtin.h>
#include <Qim/GenericIf.h>

#include "Raised.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <utility>
#include <string>
#include <type_traits>
#include <vector>

using Qim::GenericIf;
using Qim::Ptr;
using Qim::String8;
using QimTest::raised;

namespace {

// The smallest wrapper: holds nothing, counts its registrations.
class Probe final : public GenericIf {
public:
    explicit Probe(bool isConst) : GenericIf(isConst) {}
    // These tests exercise only what the base class does, so no type object is needed.
    const QimType* type() const override { return nullptr; }
    void* voidPtrIs(const Ptr<const QimType>&) const override { return nullptr; }
    String8 strRep() const override { return String8("probe"); }
    // The copy takes over constness only; it starts with an empty call log.
    Ptr<GenericIf> clone() override { return Ptr<GenericIf>(new Probe(isConst())); }
    // The call is logged first and then passed on to the base class, which keeps the actual state.
    // Without the forward, isRegisteredNotifiee() would not follow. As an override it also sees
    // the calls the base class makes itself.
    void isRegisteredNotifieeIs(bool registered) override {
        calls.push_back(registered);
        GenericIf::isRegisteredNotifieeIs(registered);
    }
    std::vector<bool> calls;
};

Ptr<GenericIf> u8(Qim::U8 v) { return Qim::Builtin<Qim::U8>::_fwkType()->genericIf(&v, false); }
Ptr<GenericIf> u16(Qim::U16 v) { return Qim::Builtin<Qim::U16>::_fwkType()->genericIf(&v, false); }

}  // namespace

static_assert(std::is_base_of_v<Qim::PtrInterface::Notifiee, GenericIf>);
static_assert(std::is_base_of_v<Qim::PtrInterface::NotifieeConst, Qim::PtrInterface::Notifiee>);
static_assert(std::is_base_of_v<Qim::PtrInterface, Qim::PtrInterface::NotifieeConst>);
// Adding a field to AttributeOp or widening one breaks the build here.
static_assert(sizeof(GenericIf::AttributeOp) == 8);

// raised<E>() runs the function and returns the message if E was thrown. Another exception comes
// back marked as such instead of escaping, which the last case uses to show that the classes are
// not interchangeable.
TEST(GenericIf, ThrowOperationsRaiseTheirOwnClassWithTheName) {
    const std::pair<std::string, const char*> cases[] = {
        {raised<Qim::TypeException>([] { GenericIf::throwTypeException("duplex"); }), "type mismatch: duplex"},
        {raised<Qim::ConstException>([] { GenericIf::throwConstException("attempting to modify a const instance"); }),
         "const violation: attempting to modify a const instance"},
        {raised<Qim::UnknownArgException>([] { GenericIf::throwUnknownArgException("greenIs"); }),
         "unexpected argument: greenIs"},
        {raised<Qim::UnknownAttrException>([] { GenericIf::throwUnknownAttrException("LedBlinkRate"); }),
         "no such attribute: LedBlinkRate"},
        {raised<Qim::BadIndexAttrException>([] { GenericIf::throwBadIndexAttrException("reset"); }),
         "bad index for attribute: reset"},
        {raised<Qim::OpNotSupportedException>([] { GenericIf::throwOpNotSupportedException("page", 128, false); }),
         "operation 128 not supported on page"},
        // Each class is its own: a type error is not a const error.
        {raised<Qim::ConstException>([] { GenericIf::throwTypeException("x"); }), "(other exception: type mismatch: x)"},
    };
    for (const auto& [got, expected] : cases) EXPECT_EQ(got, expected);
}

TEST(GenericIf, ExceptionsCarryTheirName) {
    try {
        // Caught as the common base NamedException, so a handler can ask for the name without
        // knowing which operation failed.
        GenericIf::throwTypeException("qimOpArg");
    } catch (const Qim::NamedException& e) {
        EXPECT_EQ(e.name(), "qimOpArg");
    }
    try {
        GenericIf::throwOpNotSupportedException("valid", 1, true);
    } catch (const Qim::OpNotSupportedException& e) {
        EXPECT_EQ(e.name(), "valid");
        EXPECT_EQ(e.op(), 1);
        // The third argument is available from flag() but does not show in the message.
        EXPECT_TRUE(e.flag());
        EXPECT_STREQ(e.what(), "operation 1 not supported on valid");
    }
}

// With no attributes in the base class, the unknown id is reported whatever the operation. Even
// the write operation 128 on id -1 gives an attribute error, not an unsupported operation.
TEST(GenericIf, BaseAttributeOperationsKnowNoAttribute) {
    Ptr<GenericIf> p(new Probe(false));
    EXPECT_EQ(raised<Qim::UnknownAttrException>([&] { p->attributeId("DevAddr"); }), "no such attribute: DevAddr");
    EXPECT_EQ(raised<Qim::UnknownAttrException>([&] { p->attributeOp({50, 0}, nullptr, nullptr); }),
              "no such attribute: 50");
    EXPECT_EQ(raised<Qim::UnknownAttrException>([&] { p->attributeOp({-1, 128}, nullptr, nullptr); }),
              "no such attribute: -1");
}

TEST(GenericIf, AttributeOpNamesTheModifyingOperations) {
    using Op = GenericIf::AttributeOp;
    EXPECT_EQ(Op::readOp, 0);
    EXPECT_EQ(Op::equalOp, 100);
    EXPECT_EQ(Op::writeOp, 128);
    // The boundary is writeOp itself: 127 still reads, 128 modifies.
    EXPECT_FALSE((Op{3, 127}).modifying());
    EXPECT_TRUE((Op{3, 128}).modifying());
}

// A new notifiee counts as registered although it has no notifier yet, so registration is a flag
// of its own.
TEST(GenericIf, NotifieeStartsActiveAndRegisteredWithoutNotifier) {
    Probe p(true);
    EXPECT_TRUE(p.isConst());
    EXPECT_TRUE(p.notificationActive());
    EXPECT_TRUE(p.isRegisteredNotifiee());
    EXPECT_EQ(p.notifier(), nullptr);
    EXPECT_FALSE(p.qimMarkedForDeletion());
    EXPECT_FALSE(Probe(false).isConst());
}

TEST(GenericIf, NotificationSwitchRemembersRegistration) {
    struct Case {
        bool registeredBefore;
        std::vector<bool> switches;
        std::vector<bool> registrations;  // the isRegisteredNotifieeIs calls made by the switches
        bool active, registered;
    };
    const Case cases[] = {
        {true, {true}, {}, true, true},                          // unchanged: nothing
        {true, {false}, {false}, false, false},                   // off unregisters
        {true, {false, true}, {false, true}, true, true},         // on again re-registers
        {false, {false, true}, {false}, true, false},             // was not registered: stays so
        {true, {false, false, true}, {false, true}, true, true},  // a second off does nothing
    };
    // Switching off unregisters and remembers the earlier state; switching on restores it. In the
    // fourth case the object was unregistered before, so {false, true} gives a single call with
    // false and the object ends active but not registered.
    for (const Case& c : cases) {
        Probe p(false);
        // A new Probe is registered, so the other starting state has to be set by hand.
        if (!c.registeredBefore) p.isRegisteredNotifieeIs(false);
        // The setup above may have logged a call, and only those made by the switches are to be
        // compared.
        p.calls.clear();
        for (bool s : c.switches) p.hasNotificationActiveIs(s);
        EXPECT_EQ(p.calls, c.registrations);
        EXPECT_EQ(p.notificationActive(), c.active);
        EXPECT_EQ(p.isRegisteredNotifiee(), c.registered);
    }
}

TEST(GenericIf, ZombieReactorsMarkOnlyOnChange) {
    Probe p(false);
    p.qimDoZombieReactors(false);
    EXPECT_FALSE(p.qimMarkedForDeletion());
    p.qimDoZombieReactors(true);
    EXPECT_TRUE(p.qimMarkedForDeletion());
    // Repeating the same value must leave the mark as it is rather than toggle it.
    p.qimDoZombieReactors(true);
    EXPECT_TRUE(p.qimMarkedForDeletion());
    p.qimDoZombieReactors(false);
    EXPECT_FALSE(p.qimMarkedForDeletion());
}

TEST(GenericIf, NotifierIsHeldUntilDestruction) {
    const long live = Qim::PtrInterface::liveObjects();
    {
        // Declared outside the inner block so that it outlives the notifiee and its count can be
        // read afterwards.
        Ptr<GenericIf> notifier = u8(1);
        {
            Probe p(false);
            p.notifierIs(notifier.ptr());
            EXPECT_EQ(p.notifier(), notifier.ptr());
            // One reference is the local Ptr and the other belongs to p. The second goes away with
            // p, although nothing resets the notifier first.
            EXPECT_EQ(notifier->references(), 2u);
        }
        EXPECT_EQ(notifier->references(), 1u);
    }
    EXPECT_EQ(Qim::PtrInterface::liveObjects(), live);
}

TEST(GenericIf, ConstCloneIsAPointerToConst) {
    Ptr<GenericIf> a = u8(7);
    // Calling through a const reference selects the const overload of clone(), so the result
    // cannot be used to modify the copy.
    const GenericIf& constA = *a;
    Ptr<const GenericIf> b = constA.clone();
    EXPECT_NE(b.ptr(), a.ptr());
    EXPECT_EQ(b->strRep(), "7");
}

// --- List and List_ ---

TEST(GenericIfList, KeepsElementsInOrderNullIncluded) {
    // A null pointer is an element like any other: it counts in size() and keeps its place.
    GenericIf::List list{u8(1), nullptr};
    list.pushBack(u8(3));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->strRep(), "1");
    EXPECT_EQ(list[1], nullptr);
    // Popping returns the element and removes it, so the null that was second becomes the front.
    Ptr<GenericIf> first = list.popFront();
    EXPECT_EQ(first->strRep(), "1");
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(list.front(), nullptr);
    EXPECT_FALSE(list.empty());
    EXPECT_TRUE(GenericIf::List().empty());
}

TEST(GenericIfList, WrapperGivesItsListOnlyForTheListType) {
    Ptr<GenericIf::List_> w = GenericIf::List_::List_Is({u8(6), nullptr, u8(27)}, true);
    EXPECT_TRUE(w->isConst());
    EXPECT_TRUE(w->notificationActive());
    EXPECT_EQ(w->type(), GenericIf::List::_fwkType());
    auto* held = static_cast<GenericIf::List*>(w->voidPtrIs(GenericIf::List::_fwkType()));
    // The pointer leads to the wrapper's own list, not to a copy, so a caller can change the list
    // through it.
    EXPECT_EQ(held, &w->list());
    EXPECT_EQ(held->size(), 3u);
    EXPECT_EQ(w->strRep(), "[6, null, 27]");
    EXPECT_EQ(raised<Qim::TypeException>([&] { w->voidPtrIs(Qim::Builtin<Qim::U8>::_fwkType()); }),
              "type mismatch: List");

    Ptr<GenericIf> copy = w->clone();
    EXPECT_TRUE(copy->isConst());
    // clone() is declared to return a plain GenericIf, so the cast checks that the copy is still a
    // list wrapper.
    EXPECT_NE(dynamic_cast<GenericIf::List_*>(copy.ptr()), nullptr);
    // Growing the copy's list must leave the original at three elements. The write goes through
    // the raw pointer, even though the copy is marked const.
    static_cast<GenericIf::List*>(copy->voidPtrIs(GenericIf::List::_fwkType()))->pushBack(nullptr);
    EXPECT_EQ(w->list().size(), 3u);
    EXPECT_EQ(GenericIf::List_::List_Is({})->strRep(), "[]");
}

TEST(GenericIfList, TypeObjectWrapsACopyOfAList) {
    QimType* t = GenericIf::List::_fwkType();
    EXPECT_EQ(t->shortName().string(), "List");
    EXPECT_EQ(t->fullName().string(), "Qim::GenericIf::List");
    const GenericIf::List list{u8(2)};
    Ptr<GenericIf> w = t->genericIf(&list, false);
    ASSERT_NE(dynamic_cast<GenericIf::List_*>(w.ptr()), nullptr);
    EXPECT_EQ(w->strRep(), "[2]");
    // A null address stands for the default value, here an empty list.
    EXPECT_EQ(t->genericIf(static_cast<const void*>(nullptr), false)->strRep(), "[]");
    // Although an empty list is written as [], that text cannot be read back: lists have no text
    // factory.
    EXPECT_EQ(raised<Qim::TypeException>([&] { t->genericIf(String8("[]"), false); }), "type mismatch: List");
}

TEST(GenericIf, EveryWrapperIsDestroyedExactlyOnce) {
    const long live = Qim::PtrInterface::liveObjects();
    {
        Ptr<GenericIf> a = u8(1);
        Ptr<GenericIf> b = a->clone();
        // The list shares its elements and may hold the same one twice. Its clone copies the
        // pointers, not the elements, so the two wrappers and the two lists make 4 objects.
        Ptr<GenericIf::List_> l = GenericIf::List_::List_Is({a, b, a});
        Ptr<GenericIf> lc = l->clone();
        EXPECT_EQ(Qim::PtrInterface::liveObjects(), live + 4);
        EXPECT_EQ(a->references(), 5u);  // ours and two in each list
        a = nullptr;
        l = nullptr;
        // Only l is destroyed here. The element a has lost three of its five references, but the
        // cloned list still holds the other two.
        EXPECT_EQ(Qim::PtrInterface::liveObjects(), live + 3);
    }
    EXPECT_EQ(Qim::PtrInterface::liveObjects(), live);
}

// A released wrapper may be kept and made again for the next of its class:
// whatever was done to the one released, the next is as new.
TEST(GenericIf, WrapperMadeAfterAReleaseIsAsNew) {
    const long live = Qim::PtrInterface::liveObjects();
    using Change = void (*)(GenericIf&);
    const Change changes[] = {
        [](GenericIf&) {},
        [](GenericIf& w) { w.hasNotificationActiveIs(false); },
        [](GenericIf& w) { w.isRegisteredNotifieeIs(false); },
        [](GenericIf& w) { w.qimMarkedForDeletionIs(true); },
        [](GenericIf& w) { w.referencesInc(); w.referencesDec(); },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        changes[i](*u8(1));
        EXPECT_EQ(Qim::PtrInterface::liveObjects(), live);
        const Qim::U8 two = 2;
        const Ptr<GenericIf> next = Qim::Builtin<Qim::U8>::_fwkType()->genericIf(&two, true);
        EXPECT_EQ(Qim::PtrInterface::liveObjects(), live + 1);
        EXPECT_EQ(next->references(), 1u);
        EXPECT_TRUE(next->isConst());
        EXPECT_TRUE(next->notificationActive());
        EXPECT_TRUE(next->isRegisteredNotifiee());
        EXPECT_FALSE(next->qimMarkedForDeletion());
        EXPECT_EQ(next->notifier(), nullptr);
        EXPECT_EQ(next->strRep(), "2");
    }
    EXPECT_EQ(Qim::PtrInterface::liveObjects(), live);
}

// Released wrappers of two classes in turn, one holding a notifier, and a
// thread that ends with one released: each is destroyed once, whichever is
// kept, and the notifier is let go with its wrapper.
TEST(GenericIf, KeptWrappersCountAsDestroyed) {
    const long live = Qim::PtrInterface::liveObjects();
    {
        const Ptr<GenericIf> notifier = u16(9);
        for (int i = 0; i < 3; ++i) {
            u8(1);
            Ptr<GenericIf> held = u16(2);
            held->notifierIs(notifier.ptr());
            held = nullptr;
            EXPECT_EQ(notifier->references(), 1u);
            EXPECT_EQ(Qim::PtrInterface::liveObjects(), live + 1);
        }
        std::thread([] {
            u16(3);
            u8(4);
        }).join();
        EXPECT_EQ(Qim::PtrInterface::liveObjects(), live + 1);
        EXPECT_EQ(u8(5)->strRep(), "5");
        EXPECT_EQ(u16(6)->strRep(), "6");
    }
    EXPECT_EQ(Qim::PtrInterface::liveObjects(), live);
}

// A thread that keeps released wrappers, its own and another thread's, while
// it runs: they count as destroyed, read from elsewhere, and are destroyed
// once when it ends.
TEST(GenericIf, WrappersKeptOnARunningThreadCountAsDestroyed) {
    const long live = Qim::PtrInterface::liveObjects();
    Ptr<GenericIf> fromHere = u16(7);
    std::promise<void> released, checked;
    std::thread keeper([&, w = std::move(fromHere)]() mutable {
        u8(1);
        w = nullptr;
        released.set_value();
        checked.get_future().wait();
    });
    released.get_future().wait();
    EXPECT_EQ(Qim::PtrInterface::liveObjects(), live);
    checked.set_value();
    keeper.join();
    EXPECT_EQ(Qim::PtrInterface::liveObjects(), live);
}
