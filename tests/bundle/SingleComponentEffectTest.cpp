// SPDX-License-Identifier: GPL-3.0-or-later
// The single-object effect base: interface queries, lifetime, buses and processing setup.
#include "host/vst3/sdk/SingleComponentEffect.h"
#include "tests/bundle/HostFakes.h"

#include <gtest/gtest.h>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

// The smallest effect a product would write: stereo in and out plus an event input.
class StereoTestEffect : public SingleComponentEffect
{
public:
    // The optional flag lets a test see when the object is deleted through its last release.
    explicit StereoTestEffect(bool* destroyed = nullptr) : destroyedFlag(destroyed) {}
    ~StereoTestEffect() override
    {
        if (destroyedFlag)
            *destroyedFlag = true;
    }

    tresult PLUGIN_API initialize(FUnknown* context) override
    {
        // The base is initialized first; if it refuses, as on a second initialize without
        // terminate, no buses or parameters are added again.
        const tresult result = SingleComponentEffect::initialize(context);
        if (result != kResultOk)
            return result;
        addAudioInput(STR16("Stereo In"), SpeakerArr::kStereo);
        addAudioOutput(STR16("Stereo Out"), SpeakerArr::kStereo);
        addEventInput(STR16("Events"), 16);
        // Parameter id 7 with a default normalized value of 0.5; the parameter test reads both
        // back.
        parameters.addParameter(STR16("Gain"), STR16("dB"), 0, 0.5, ParameterInfo::kCanAutomate, 7);
        return kResultOk;
    }

private:
    bool* destroyedFlag;
};

// Returns the interface, or null, while dropping the reference that queryInterface added, so the
// reference count stays as it was and the pointer is only borrowed.
template <typename Interface> Interface* query(FUnknown* object)
{
    void* pointer = nullptr;
    if (object->queryInterface(Interface::iid, &pointer) != kResultOk)
        return nullptr;
    auto* typed = static_cast<Interface*>(pointer);
    typed->release();
    return typed;
}

class SingleComponentEffectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(effect->initialize(static_cast<IHostApplication*>(&host)), kResultOk);
    }
    // terminate comes before the release of the only reference taken with new; afterwards the fake
    // host must count no references, so the effect gave back the context it took in initialize.
    void TearDown() override
    {
        effect->terminate();
        effect->release();
        EXPECT_EQ(host.outstandingReferences(), 0) << "the host context must be released";
    }

    HostFakes::FakeHost host;
    // Allocated with new because its lifetime ends through release, not through a scope.
    StereoTestEffect* effect = new StereoTestEffect;
};

TEST_F(SingleComponentEffectTest, AnswersEveryRoleFromOneObject)
{
    // Every role queried from the identity must give that identity back when asked for FUnknown.
    FUnknown* identity = query<FUnknown>(static_cast<IComponent*>(effect));
    ASSERT_NE(identity, nullptr);
    for (FUnknown* role : {static_cast<FUnknown*>(query<IComponent>(identity)),
                           static_cast<FUnknown*>(query<IAudioProcessor>(identity)),
                           static_cast<FUnknown*>(query<IEditController>(identity)),
                           static_cast<FUnknown*>(query<IPluginBase>(identity))})
    {
        ASSERT_NE(role, nullptr);
        EXPECT_EQ(query<FUnknown>(role), identity) << "every interface leads back to one object";
    }
    // Set to a non-null value first, so the test can see that a failed query writes null into it.
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(identity->queryInterface(IHostApplication::iid, &none), kNoInterface);
    EXPECT_EQ(none, nullptr);
}

// Not initialized. The extra addRef through the processor keeps the object alive past the release
// of the pointer from new; only that second, last release deletes it.
TEST(SingleComponentEffectLifetime, LastReleaseThroughAnyInterfaceDestroysTheObject)
{
    bool destroyed = false;
    auto* effect = new StereoTestEffect(&destroyed);
    IAudioProcessor* processor = query<IAudioProcessor>(static_cast<IComponent*>(effect));
    processor->addRef();
    effect->release();
    EXPECT_FALSE(destroyed);
    processor->release();
    EXPECT_TRUE(destroyed);
}

TEST_F(SingleComponentEffectTest, ReportsTheBusesItCreated)
{
    EXPECT_EQ(effect->getBusCount(kAudio, kInput), 1);
    EXPECT_EQ(effect->getBusCount(kAudio, kOutput), 1);
    EXPECT_EQ(effect->getBusCount(kEvent, kInput), 1);
    EXPECT_EQ(effect->getBusCount(kEvent, kOutput), 0);

    BusInfo info{};
    ASSERT_EQ(effect->getBusInfo(kAudio, kOutput, 0, info), kResultTrue);
    EXPECT_EQ(info.channelCount, 2);
    EXPECT_EQ(info.busType, kMain);
    EXPECT_EQ(info.direction, kOutput);
    EXPECT_NE(info.flags & BusInfo::kDefaultActive, 0u);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(info.name)), u"Stereo Out");
    ASSERT_EQ(effect->getBusInfo(kEvent, kInput, 0, info), kResultTrue);
    EXPECT_EQ(info.channelCount, 16);

    // Bus index 1 and index -1 are both outside the single input bus, and output bus 3 does not
    // exist.
    EXPECT_NE(effect->getBusInfo(kAudio, kInput, 1, info), kResultTrue);
    EXPECT_NE(effect->getBusInfo(kAudio, kInput, -1, info), kResultTrue);
    EXPECT_NE(effect->activateBus(kAudio, kOutput, 3, true), kResultTrue);
    EXPECT_EQ(effect->activateBus(kAudio, kOutput, 0, false), kResultTrue);
}

// Only arrangements that match the existing buses, one input and one output, are taken, mono as
// well as stereo; after an accepted case the output bus reports that arrangement and the input bus
// reports its channel count, 1 for mono.
TEST_F(SingleComponentEffectTest, AppliesArrangementsForExistingBusesOnly)
{
    struct Case
    {
        std::vector<SpeakerArrangement> inputs, outputs;
        bool accepted;
    };
    const Case cases[] = {
        {{SpeakerArr::kMono}, {SpeakerArr::kMono}, true},
        {{SpeakerArr::kStereo}, {SpeakerArr::kStereo}, true},
        {{SpeakerArr::kStereo, SpeakerArr::kStereo}, {SpeakerArr::kStereo}, false},
        {{SpeakerArr::kStereo}, {SpeakerArr::kStereo, SpeakerArr::kStereo}, false},
    };
    for (const Case& c : cases)
    {
        std::vector<SpeakerArrangement> inputs = c.inputs, outputs = c.outputs;
        const tresult result =
            effect->setBusArrangements(inputs.data(), static_cast<int32>(inputs.size()),
                                       outputs.data(), static_cast<int32>(outputs.size()));
        EXPECT_EQ(result == kResultTrue, c.accepted)
            << inputs.size() << " in, " << outputs.size() << " out";
        if (!c.accepted)
            continue;
        SpeakerArrangement applied = 0;
        ASSERT_EQ(effect->getBusArrangement(kOutput, 0, applied), kResultTrue);
        EXPECT_EQ(applied, outputs[0]);
        BusInfo info{};
        effect->getBusInfo(kAudio, kInput, 0, info);
        EXPECT_EQ(info.channelCount, SpeakerArr::getChannelCount(inputs[0]));
    }
    SpeakerArrangement none = 0;
    // There is no second input bus.
    EXPECT_EQ(effect->getBusArrangement(kInput, 1, none), kResultFalse);
}

TEST_F(SingleComponentEffectTest, ProcessesThirtyTwoBitSamplesOnly)
{
    EXPECT_EQ(effect->canProcessSampleSize(kSample32), kResultTrue);
    EXPECT_EQ(effect->canProcessSampleSize(kSample64), kResultFalse);

    // A 64-bit setup is refused and not stored, so the rate is still whatever it was before.
    ProcessSetup wide{kRealtime, kSample64, 256, 96000.0};
    EXPECT_EQ(effect->setupProcessing(wide), kResultFalse);
    EXPECT_NE(effect->getProcessSetup().sampleRate, 96000.0) << "a refused setup is not stored";

    ProcessSetup narrow{kOffline, kSample32, 512, 48000.0};
    ASSERT_EQ(effect->setupProcessing(narrow), kResultOk);
    EXPECT_EQ(effect->getProcessSetup().sampleRate, 48000.0);
    EXPECT_EQ(effect->getProcessSetup().maxSamplesPerBlock, 512);
    EXPECT_EQ(effect->getProcessSetup().processMode, kOffline);
}

TEST_F(SingleComponentEffectTest, TerminateDropsBusesAndParametersAndAllowsANewStart)
{
    ASSERT_EQ(effect->getParameterCount(), 1);
    EXPECT_EQ(effect->initialize(static_cast<IHostApplication*>(&host)), kResultFalse)
        << "a second initialize without terminate is refused";

    // terminate removes the buses and the parameter and gives the host context back; the next
    // initialize builds them again through StereoTestEffect::initialize.
    ASSERT_EQ(effect->terminate(), kResultOk);
    EXPECT_EQ(effect->getBusCount(kAudio, kInput), 0);
    EXPECT_EQ(effect->getBusCount(kEvent, kInput), 0);
    EXPECT_EQ(effect->getParameterCount(), 0);
    EXPECT_EQ(host.outstandingReferences(), 0);

    ASSERT_EQ(effect->initialize(static_cast<IHostApplication*>(&host)), kResultOk);
    EXPECT_EQ(effect->getBusCount(kAudio, kOutput), 1);
    EXPECT_EQ(effect->getParameterCount(), 1);
}

TEST_F(SingleComponentEffectTest, KeepsParametersInTheControllerContainer)
{
    ParameterInfo info{};
    ASSERT_EQ(effect->getParameterInfo(0, info), kResultOk);
    EXPECT_EQ(info.id, 7u);
    EXPECT_EQ(effect->getParamNormalized(7), 0.5);
    EXPECT_EQ(effect->setParamNormalized(7, 0.25), kResultOk);
    EXPECT_EQ(effect->getParamNormalized(7), 0.25);
    // No parameter has id 8.
    EXPECT_NE(effect->setParamNormalized(8, 0.25), kResultOk);
}

} // namespace
