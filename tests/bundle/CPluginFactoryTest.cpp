// SPDX-License-Identifier: GPL-3.0-or-later
// The plug-in factory: class registration, class information and instance creation.
#include "host/vst3/sdk/CPluginFactory.h"
#include "host/vst3/sdk/SingleComponentEffect.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

// Instances of CountedEffect alive right now; TearDown expects zero, so every test must release
// everything it creates.
int liveInstances = 0;

class CountedEffect : public SingleComponentEffect
{
public:
    CountedEffect() { ++liveInstances; }
    ~CountedEffect() override { --liveInstances; }

    static FUnknown* createInstance(void* /*context*/)
    {
        return static_cast<IAudioProcessor*>(new CountedEffect);
    }
};

// Registered for kFailingId to stand for a class whose creation fails.
FUnknown* createNothing(void* /*context*/)
{
    return nullptr;
}

const FUID kEffectId(0x11111111, 0x22222222, 0x33333333, 0x44444444);
const FUID kFailingId(0x55555555, 0x66666666, 0x77777777, 0x88888888);

PClassInfo2 classInfo(const FUID& id, const char8* name)
{
    TUID raw;
    id.toTUID(raw);
    return PClassInfo2(raw, PClassInfo::kManyInstances, kVstAudioEffectClass, name, 0, "Fx|Delay",
                       "", "2.3.4.5", "VST 3.6.6");
}

// The returned id points into the caller's storage, which must outlive its use.
FIDString rawId(const FUID& id, TUID storage)
{
    id.toTUID(storage);
    return reinterpret_cast<FIDString>(storage);
}

class CPluginFactoryTest : public ::testing::Test
{
protected:
    // Registration order sets the indices: the effect is class 0 and the failing class is class 1.
    void SetUp() override
    {
        ASSERT_TRUE(
            factory->registerClass(classInfo(kEffectId, "Effect"), &CountedEffect::createInstance));
        ASSERT_TRUE(factory->registerClass(classInfo(kFailingId, "Failing"), &createNothing));
    }
    void TearDown() override
    {
        // Drops the reference taken by new, then checks that no instance outlived its test.
        factory->release();
        EXPECT_EQ(liveInstances, 0);
    }

    CPluginFactory* factory =
        new CPluginFactory(PFactoryInfo("Maker", "", "", PFactoryInfo::kUnicode));
};

TEST_F(CPluginFactoryTest, RefusesASecondClassWithTheSameId)
{
    EXPECT_FALSE(
        factory->registerClass(classInfo(kEffectId, "Twin"), &CountedEffect::createInstance));
    // A null creation function is refused as well, and neither refusal adds to the two classes.
    EXPECT_FALSE(factory->registerClass(classInfo(FUID(1, 2, 3, 4), "None"), nullptr));
    EXPECT_EQ(factory->countClasses(), 2);
    EXPECT_TRUE(factory->isClassRegistered(kEffectId));
    EXPECT_FALSE(factory->isClassRegistered(FUID(1, 2, 3, 4)));
}

TEST_F(CPluginFactoryTest, DescribesClassesInEveryInfoFlavour)
{
    PFactoryInfo factoryInfo{};
    ASSERT_EQ(factory->getFactoryInfo(&factoryInfo), kResultOk);
    EXPECT_STREQ(factoryInfo.vendor, "Maker");
    EXPECT_EQ(factoryInfo.flags, PFactoryInfo::kUnicode);

    PClassInfo plain{};
    PClassInfo2 second{};
    PClassInfoW wide{};
    ASSERT_EQ(factory->getClassInfo(1, &plain), kResultOk);
    ASSERT_EQ(factory->getClassInfo2(1, &second), kResultOk);
    ASSERT_EQ(factory->getClassInfoUnicode(1, &wide), kResultOk);
    EXPECT_STREQ(plain.name, "Failing");
    EXPECT_STREQ(second.name, "Failing");
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(wide.name)), u"Failing");
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(wide.version)), u"2.3.4.5");
    EXPECT_STREQ(wide.subCategories, "Fx|Delay");
    EXPECT_EQ(std::memcmp(plain.cid, second.cid, sizeof(TUID)), 0);
    EXPECT_TRUE(FUID::fromTUID(second.cid) == kFailingId);

    // Only indices 0 and 1 exist, so 2 and -1 are refused with kInvalidArgument.
    EXPECT_EQ(factory->getClassInfo(2, &plain), kInvalidArgument);
    EXPECT_EQ(factory->getClassInfo2(-1, &second), kInvalidArgument);
    EXPECT_EQ(factory->getClassInfoUnicode(2, &wide), kInvalidArgument);
}

TEST_F(CPluginFactoryTest, CreatesIndependentInstancesAnsweringTheAskedInterface)
{
    TUID id;
    void* first = nullptr;
    void* second = nullptr;
    ASSERT_EQ(factory->createInstance(rawId(kEffectId, id), IComponent::iid, &first), kResultOk);
    ASSERT_EQ(factory->createInstance(rawId(kEffectId, id), IEditController::iid, &second),
              kResultOk);
    EXPECT_EQ(liveInstances, 2);
    auto* component = static_cast<IComponent*>(first);
    auto* controller = static_cast<IEditController*>(second);
    void* otherRole = nullptr;
    // Asking the component for the controller role must not hand back the second instance; the
    // reference that queryInterface added is released right after.
    ASSERT_EQ(component->queryInterface(IEditController::iid, &otherRole), kResultOk);
    EXPECT_NE(otherRole, second);
    static_cast<FUnknown*>(otherRole)->release();
    component->release();
    controller->release();
    EXPECT_EQ(liveInstances, 0) << "the interface handed out held the only reference";
}

TEST_F(CPluginFactoryTest, FailsCleanlyForUnknownClassesInterfacesAndFailedCreation)
{
    TUID id;
    // The out pointer starts as a non-null marker, so the test sees that each failure resets it to
    // null.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_NE(factory->createInstance(rawId(FUID(9, 9, 9, 9), id), IComponent::iid, &object),
              kResultOk);
    EXPECT_EQ(object, nullptr);

    object = reinterpret_cast<void*>(1);
    // The effect does not answer IPluginFactory, so the instance created for this call must be
    // destroyed, not leaked.
    EXPECT_NE(factory->createInstance(rawId(kEffectId, id), IPluginFactory::iid, &object),
              kResultOk);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(liveInstances, 0) << "an instance without the asked interface is destroyed";

    object = reinterpret_cast<void*>(1);
    EXPECT_NE(factory->createInstance(rawId(kFailingId, id), IComponent::iid, &object), kResultOk);
    EXPECT_EQ(object, nullptr);
    // A null out pointer is refused as an invalid argument.
    EXPECT_EQ(factory->createInstance(rawId(kEffectId, id), IComponent::iid, nullptr),
              kInvalidArgument);
}

// Registration callback handed to acquireShared; the test expects it to take effect only once.
void registerOneEffect(CPluginFactory& factory)
{
    factory.registerClass(classInfo(kEffectId, "Shared"), &CountedEffect::createInstance);
}

TEST(CPluginFactoryShared, HandsOutOneObjectUntilTheModuleDropsIt)
{
    const PFactoryInfo info("Maker", "", "", PFactoryInfo::kUnicode);
    IPluginFactory* first = CPluginFactory::acquireShared(info, &registerOneEffect);
    IPluginFactory* second = CPluginFactory::acquireShared(info, &registerOneEffect);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->countClasses(), 1) << "classes are registered once";
    // Releases the second acquisition's reference; first still holds its own.
    second->release();

    // After the module lets go, the host's remaining reference keeps the factory usable, and a new
    // acquisition still yields a factory.
    CPluginFactory::releaseShared();
    EXPECT_EQ(first->countClasses(), 1) << "a host's reference keeps the factory alive";
    IPluginFactory* renewed = CPluginFactory::acquireShared(info, &registerOneEffect);
    EXPECT_NE(renewed, nullptr);
    first->release();
    renewed->release();
    CPluginFactory::releaseShared();
}

} // namespace
