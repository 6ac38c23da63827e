// SPDX-License-Identifier: GPL-3.0-or-later
// The built MurmexDelay.vst3 bundle loaded like a VST3 host loads it: dlopen, ModuleEntry,
// GetPluginFactory, class lookup, instances driven through their VST3 interfaces.
#include "tests/bundle/LoadedModule.h"
#include "tests/bundle/Vst3Instance.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

using EntryFunction = bool (*)(void*);
using ExitFunction = bool (*)();
using FactoryFunction = IPluginFactory* (*)();

// The released class identifier: hosts find the effect in saved projects by it.
constexpr unsigned char kReleasedClassId[16] = {0x6A, 0x3F, 0x19, 0xC2, 0x84, 0xD5, 0x4B, 0x7E,
                                                0xA1, 0xE0, 0xC3, 0xB9, 0x5F, 0x2D, 0x70, 0x86};
// The rate every instance is started at unless a test passes another.
constexpr double kRate = 44100.0;

// The class id as the char pointer createInstance takes.
const char* released()
{
    return reinterpret_cast<const char*>(kReleasedClassId);
}

// Each test gets the bundle loaded, ModuleEntry called once and one factory reference; TearDown
// gives back both, so entries and exits stay balanced.
class Vst3ModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(module.isLoaded()) << module.loadError();
        entry = module.function<EntryFunction>("ModuleEntry");
        exit = module.function<ExitFunction>("ModuleExit");
        getFactory = module.function<FactoryFunction>("GetPluginFactory");
        ASSERT_TRUE(entry && exit && getFactory);
        // ModuleEntry takes the library handle and must succeed before GetPluginFactory is called.
        ASSERT_TRUE(entry(module.libraryHandle()));
        factory = getFactory();
        ASSERT_NE(factory, nullptr);
    }

    // SetUp may stop at an ASSERT before these are set, hence the null checks.
    void TearDown() override
    {
        // The factory reference is released before the module's exit.
        if (factory)
            factory->release();
        if (exit)
        {
            EXPECT_TRUE(exit());
        }
    }

    // EXPECT rather than ASSERT because gtest ASSERT macros only work in functions returning void;
    // an instance that failed to start is still returned.
    std::unique_ptr<Vst3Instance> startedInstance(double rate = kRate, int32 sampleSize = kSample32)
    {
        TUID id;
        // The constructor takes a TUID array, so the released id is copied into one.
        std::memcpy(id, kReleasedClassId, sizeof(TUID));
        auto instance = std::make_unique<Vst3Instance>(factory, id);
        EXPECT_TRUE(instance->isValid());
        EXPECT_TRUE(instance->isValid() && instance->start(rate, 512, sampleSize));
        return instance;
    }

    LoadedModule module;
    EntryFunction entry = nullptr;
    ExitFunction exit = nullptr;
    FactoryFunction getFactory = nullptr;
    IPluginFactory* factory = nullptr;
};

// Skips the first 10 ms (441 samples at 44100 Hz), where the dry impulse sits, then turns the
// index of the loudest left sample into milliseconds.
double echoDelayMs(const Vst3Instance::StereoSignal& output, double rate)
{
    const auto skipDry = static_cast<size_t>(0.01 * rate);
    return 1000.0 *
           static_cast<double>(SignalProbe::loudestSample(output[0], skipDry, output[0].size())) /
           rate;
}

// Lets the delay-time smoothing settle on a new value, then listens to one impulse.
double settledEchoMs(Vst3Instance& instance, IParameterChanges* changes, ProcessContext* context,
                     double rate = kRate)
{
    // 1.5 s of quiet noise with `changes` in its first block lets the delay reach its new value;
    // the same context carries on, so project time keeps advancing into the impulse render.
    instance.render(SignalProbe::quietNoise(static_cast<size_t>(1.5 * rate)), 256, changes,
                    context);
    // The impulse render carries no changes, so only the settled value is heard.
    return echoDelayMs(instance.render(SignalProbe::impulse(static_cast<size_t>(2.5 * rate)), 256,
                                       nullptr, context),
                       rate);
}

TEST(ModuleExports, AreExactlyTheFourEntryPoints)
{
    // nm -D --defined-only lists the dynamic symbols the library defines, one per line as address,
    // type and name.
    const std::string command = "nm -D --defined-only '" + LoadedModule::bundleBinaryPath() + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::set<std::string> exported;
    char line[512];
    while (fgets(line, sizeof(line), pipe.get()))
    {
        char address[64], type[8], name[400];
        // Lines with fewer than three fields, such as those without an address, are skipped.
        if (std::sscanf(line, "%63s %7s %399s", address, type, name) == 3)
            exported.insert(name);
    }
    // A set comparison: an extra export fails just as a missing one does.
    EXPECT_EQ(exported, (std::set<std::string>{"GetPluginFactory", "ModuleEntry", "ModuleExit",
                                               "VSTPluginMain"}));
}

TEST(ModuleEntryPoints, BalanceEntriesAndExitsAndRebuildTheFactoryAfterTheLastExit)
{
    // Its own module rather than the fixture, since this test drives the entry count by hand from
    // zero.
    LoadedModule module;
    ASSERT_TRUE(module.isLoaded()) << module.loadError();
    auto entry = module.function<EntryFunction>("ModuleEntry");
    auto exit = module.function<ExitFunction>("ModuleExit");
    auto getFactory = module.function<FactoryFunction>("GetPluginFactory");

    EXPECT_FALSE(exit()) << "an exit without an entry is refused";
    ASSERT_TRUE(entry(module.libraryHandle()));
    // Two entries need two exits; only the third exit is refused.
    ASSERT_TRUE(entry(module.libraryHandle()));
    // This reference is held across the last exit.
    IPluginFactory* held = getFactory();
    EXPECT_TRUE(exit());
    EXPECT_TRUE(exit());
    EXPECT_FALSE(exit());
    EXPECT_EQ(held->countClasses(), 1) << "a host's reference outlives the module's";
    held->release();

    // A fresh entry after the count fell to zero must hand out a working factory again.
    ASSERT_TRUE(entry(module.libraryHandle()));
    IPluginFactory* renewed = getFactory();
    ASSERT_NE(renewed, nullptr);
    EXPECT_EQ(renewed->countClasses(), 1);
    renewed->release();
    EXPECT_TRUE(exit());
}

TEST_F(Vst3ModuleTest, FactoryDescribesOneDelayClassFromZarnikDale)
{
    // Each call adds a reference, hence the release.
    IPluginFactory* again = getFactory();
    EXPECT_EQ(again, factory) << "every call returns the same factory";
    again->release();

    PFactoryInfo info{};
    ASSERT_EQ(factory->getFactoryInfo(&info), kResultOk);
    EXPECT_STREQ(info.vendor, "ZarnikDale");
    EXPECT_STREQ(info.url, "");
    EXPECT_STREQ(info.email, "");
    EXPECT_EQ(info.flags, 16);

    ASSERT_EQ(factory->countClasses(), 1);
    void* raw = nullptr;
    // queryInterface adds a reference, released once the class info is read.
    ASSERT_EQ(factory->queryInterface(IPluginFactory2::iid, &raw), kResultOk);
    auto* factory2 = static_cast<IPluginFactory2*>(raw);
    PClassInfo2 classInfo{};
    ASSERT_EQ(factory2->getClassInfo2(0, &classInfo), kResultOk);
    factory2->release();
    EXPECT_EQ(std::memcmp(classInfo.cid, kReleasedClassId, 16), 0);
    EXPECT_EQ(classInfo.cardinality, 0x7FFFFFFF);
    EXPECT_STREQ(classInfo.category, "Audio Module Class");
    EXPECT_STREQ(classInfo.name, "MurmexDelay");
    EXPECT_EQ(classInfo.classFlags, 0u);
    EXPECT_STREQ(classInfo.subCategories, "Fx|Delay");
    EXPECT_STREQ(classInfo.vendor, "");
    EXPECT_STREQ(classInfo.version, "1.1.0.0");
    EXPECT_STREQ(classInfo.sdkVersion, "VST 3.6.6");
}

// Keeps only the low byte of each 16-bit unit, stopping at the terminating zero.
std::string utf8Of(const char16* text)
{
    std::string result;
    for (; *text; ++text)
        result += static_cast<char>(*text); // the factory's texts are ASCII
    return result;
}

// Splits at each '|': "Fx|Delay" gives {"Fx", "Delay"}, and an empty text gives no parts.
std::vector<std::string> splitAtBars(const std::string& text)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    for (std::string part; std::getline(stream, part, '|');)
        parts.push_back(part);
    return parts;
}

// Hosts list the bundle from Contents/Resources/moduleinfo.json without loading the library,
// so every field must say what the loaded factory says.
TEST_F(Vst3ModuleTest, ModuleInfoFileDescribesWhatTheFactoryReports)
{
    std::ifstream file(LoadedModule::bundleDirectory() + "/Contents/Resources/moduleinfo.json");
    ASSERT_TRUE(file.is_open());
    // parse throws on malformed JSON, which fails the test.
    const nlohmann::json moduleInfo = nlohmann::json::parse(file);

    void* raw = nullptr;
    ASSERT_EQ(factory->queryInterface(IPluginFactory3::iid, &raw), kResultOk);
    // owned() takes over the reference queryInterface added, so IPtr releases it at scope end
    // without an extra addRef.
    IPtr<IPluginFactory3> factory3 = owned(static_cast<IPluginFactory3*>(raw));
    PFactoryInfo info{};
    ASSERT_EQ(factory3->getFactoryInfo(&info), kResultOk);
    const nlohmann::json& factoryInfo = moduleInfo.at("Factory Info");
    EXPECT_EQ(factoryInfo.at("Vendor"), info.vendor);
    EXPECT_EQ(factoryInfo.at("URL"), info.url);
    EXPECT_EQ(factoryInfo.at("E-Mail"), info.email);
    const nlohmann::json& flags = factoryInfo.at("Flags");
    // The file stores the flags as booleans, so each bit is tested on its own.
    EXPECT_EQ(flags.at("Unicode"), (info.flags & PFactoryInfo::kUnicode) != 0);
    EXPECT_EQ(flags.at("Classes Discardable"),
              (info.flags & PFactoryInfo::kClassesDiscardable) != 0);
    EXPECT_EQ(flags.at("Component Non Discardable"),
              (info.flags & PFactoryInfo::kComponentNonDiscardable) != 0);

    const nlohmann::json& classes = moduleInfo.at("Classes");
    // One JSON entry per class, in the factory's order.
    ASSERT_EQ(classes.size(), static_cast<size_t>(factory3->countClasses()));
    for (int32 index = 0; index < factory3->countClasses(); ++index)
    {
        PClassInfoW classInfo{};
        ASSERT_EQ(factory3->getClassInfoUnicode(index, &classInfo), kResultOk);
        const nlohmann::json& entry = classes.at(static_cast<size_t>(index));
        // Room for the 32 hex digits of the id plus the terminating zero.
        char cid[33] = {};
        FUID::fromTUID(classInfo.cid).toString(cid);
        EXPECT_EQ(entry.at("CID"), cid);
        EXPECT_EQ(entry.at("Category"), classInfo.category);
        EXPECT_EQ(entry.at("Name"), utf8Of(classInfo.name));
        EXPECT_EQ(entry.at("Vendor"), utf8Of(classInfo.vendor));
        EXPECT_EQ(entry.at("Version"), utf8Of(classInfo.version));
        EXPECT_EQ(entry.at("SDKVersion"), utf8Of(classInfo.sdkVersion));
        // The factory's bar-separated text is an array in the file.
        EXPECT_EQ(entry.at("Sub Categories"), splitAtBars(classInfo.subCategories));
        EXPECT_EQ(entry.at("Class Flags"), classInfo.classFlags);
        EXPECT_EQ(entry.at("Cardinality"), classInfo.cardinality);
        // The module-level name and version must equal each class's own.
        EXPECT_EQ(moduleInfo.at("Name"), utf8Of(classInfo.name));
        EXPECT_EQ(moduleInfo.at("Version"), utf8Of(classInfo.version));
    }
    EXPECT_TRUE(moduleInfo.at("Compatibility").empty());
}

TEST_F(Vst3ModuleTest, CreatesInstancesAnsweringEveryRoleAndRefusesUnknownClasses)
{
    void* object = nullptr;
    // Created in the processor role, the instance must answer the other two roles through
    // queryInterface.
    ASSERT_EQ(factory->createInstance(released(), IAudioProcessor::iid, &object), kResultOk);
    auto* processor = static_cast<IAudioProcessor*>(object);
    void* component = nullptr;
    void* controller = nullptr;
    void* identityA = nullptr;
    void* identityB = nullptr;
    ASSERT_EQ(processor->queryInterface(IComponent::iid, &component), kResultOk);
    ASSERT_EQ(processor->queryInterface(IEditController::iid, &controller), kResultOk);
    // The FUnknown identities compare equal only when both roles live in one object.
    static_cast<FUnknown*>(component)->queryInterface(FUnknown::iid, &identityA);
    static_cast<FUnknown*>(controller)->queryInterface(FUnknown::iid, &identityB);
    EXPECT_EQ(identityA, identityB) << "processor and controller are one object";
    // Each of the five pointers carries one reference from createInstance or queryInterface, so
    // each is released once.
    for (void* held : {component, controller, identityA, identityB, object})
        static_cast<FUnknown*>(held)->release();

    const unsigned char unknownId[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // A non-null sentinel, so the check below proves the factory clears the out pointer on
    // failure.
    object = reinterpret_cast<void*>(1);
    EXPECT_NE(
        factory->createInstance(reinterpret_cast<const char*>(unknownId), IComponent::iid, &object),
        kResultOk);
    EXPECT_EQ(object, nullptr);
}

TEST_F(Vst3ModuleTest, PresentsStereoBusesParametersTailAndLatency)
{
    auto instance = startedInstance();
    IComponent& component = *instance->component;
    IAudioProcessor& processor = *instance->processor;
    // One stereo audio bus each way, plus one event input bus of 16 channels.
    EXPECT_EQ(component.getBusCount(kAudio, kInput), 1);
    EXPECT_EQ(component.getBusCount(kAudio, kOutput), 1);
    EXPECT_EQ(component.getBusCount(kEvent, kInput), 1);
    BusInfo bus{};
    ASSERT_EQ(component.getBusInfo(kAudio, kInput, 0, bus), kResultTrue);
    EXPECT_EQ(bus.channelCount, 2);
    ASSERT_EQ(component.getBusInfo(kEvent, kInput, 0, bus), kResultTrue);
    EXPECT_EQ(bus.channelCount, 16);

    EXPECT_EQ(instance->controller->getParameterCount(), 51);
    EXPECT_EQ(processor.getLatencySamples(), 0u);
    // The tail is half a second at the current rate: 22050 samples at 44100 Hz, 24000 at 48000 Hz.
    EXPECT_EQ(processor.getTailSamples(), 22050u);
    EXPECT_EQ(processor.canProcessSampleSize(kSample32), kResultTrue);
    EXPECT_EQ(processor.canProcessSampleSize(kSample64), kResultTrue);

    SpeakerArrangement mono = SpeakerArr::kMono;
    SpeakerArrangement stereo = SpeakerArr::kStereo;
    // Mono in and out is accepted, mixed mono and stereo refused, and stereo set again so the
    // processor is back in its started layout.
    EXPECT_EQ(processor.setBusArrangements(&mono, 1, &mono, 1), kResultTrue);
    EXPECT_NE(processor.setBusArrangements(&mono, 1, &stereo, 1), kResultTrue);
    EXPECT_EQ(processor.setBusArrangements(&stereo, 1, &stereo, 1), kResultTrue);

    // Processing is set up again only after deactivation; the tail then follows the new 48000 Hz
    // rate.
    component.setActive(false);
    ProcessSetup faster{kRealtime, kSample32, 512, 48000.0};
    ASSERT_EQ(processor.setupProcessing(faster), kResultOk);
    EXPECT_EQ(processor.getTailSamples(), 24000u);
}

TEST_F(Vst3ModuleTest, EchoesAtTheDefaultDelayAndFollowsParameterChanges)
{
    auto instance = startedInstance();
    // With no changes the echo sits at the default delay.
    EXPECT_NEAR(settledEchoMs(*instance, nullptr, nullptr), 1000.0, 1.0);

    HostFakes::FakeParameterChanges changes;
    // A queue of three points ending at 250 ms in normalized form; the earlier 0.9 and 0.0 must be
    // passed over.
    changes.add(0, {0.9, 0.0, instance->controller->plainParamToNormalized(0, 250.0)});
    EXPECT_NEAR(settledEchoMs(*instance, &changes, nullptr), 250.0, 1.0)
        << "the last point of a queue is the value applied";
}

TEST_F(Vst3ModuleTest, SyncedEchoFollowsTheHostTempo)
{
    double echoMs[2] = {};
    const double temposBpm[2] = {120.0, 60.0};
    // Each tempo gets its own instance, so the first run's state cannot carry into the second.
    for (int i = 0; i < 2; ++i)
    {
        auto instance = startedInstance();
        HostFakes::FakeParameterChanges syncOn;
        syncOn.add(19, {1.0}); // "Sync Left"
        ProcessContext context{};
        // Tempo and time signature are both flagged valid, in 4/4 throughout.
        context.state = ProcessContext::kTempoValid | ProcessContext::kTimeSigValid;
        context.sampleRate = kRate;
        context.tempo = temposBpm[i];
        context.timeSigNumerator = 4;
        context.timeSigDenominator = 4;
        echoMs[i] = settledEchoMs(*instance, &syncOn, &context);
    }
    // The lower bound makes sure a synced echo was found past the 10 ms that echoDelayMs skips.
    EXPECT_GT(echoMs[0], 20.0);
    EXPECT_NEAR(echoMs[1], 2.0 * echoMs[0], 2.0) << "half the tempo, twice the echo time";
}

// Once its fade (of some 10 ms) is over.
TEST_F(Vst3ModuleTest, BypassPassesTheInputThroughUnchanged)
{
    auto instance = startedInstance();
    HostFakes::FakeParameterChanges bypassOn;
    bypassOn.add(2056, {1.0});
    const auto input = SignalProbe::quietNoise(4096, 0.5f);
    // The bypass change rides the first of eight 512-sample blocks.
    const auto output = instance->render(input, 512, &bypassOn);
    for (size_t channel = 0; channel < 2; ++channel)
    {
        EXPECT_NE(output[channel][0], input[channel][0]) << "the fade starts from the delay";
        // From sample 1024 on, about 23 ms at 44100 Hz, the output must equal the input exactly.
        EXPECT_TRUE(std::equal(output[channel].begin() + 1024, output[channel].end(),
                               input[channel].begin() + 1024));
    }
}

TEST_F(Vst3ModuleTest, StateRoundTripsBetweenInstancesWithoutCrossTalk)
{
    // Three instances from one factory; untouched is the control for any shared settings.
    auto edited = startedInstance();
    auto restored = startedInstance();
    auto untouched = startedInstance();
    const std::vector<char> defaults = untouched->saveState();
    ASSERT_EQ(defaults.size(), 168u);
    const unsigned char header[12] = {2, 0, 0, 0, 0, 0, 0, 0, 0xE8, 0x03, 0, 0};
    EXPECT_EQ(std::memcmp(defaults.data(), header, sizeof(header)), 0)
        << "version 2, then \"Delay Left\" 1000 as little-endian integers";

    HostFakes::FakeParameterChanges changes;
    const ParamValue delay250 = edited->controller->plainParamToNormalized(0, 250.0);
    changes.add(0, {delay250});
    // One 512-sample block carries the change, so it is applied before getState.
    edited->render(SignalProbe::quietNoise(512), 512, &changes);
    const std::vector<char> saved = edited->saveState();
    ASSERT_EQ(saved.size(), 168u);
    EXPECT_NE(saved, defaults);
    EXPECT_EQ(untouched->saveState(), defaults) << "instances do not share settings";

    // loadState feeds the record to both component and controller, so the controller's normalized
    // value is checked as well as the re-saved bytes.
    ASSERT_EQ(restored->loadState(saved), kResultOk);
    EXPECT_EQ(restored->saveState(), saved);
    EXPECT_NEAR(restored->controller->getParamNormalized(0), delay250, 1e-6);
    // And the audio follows the restored 250 ms.
    EXPECT_NEAR(settledEchoMs(*restored, nullptr, nullptr), 250.0, 1.0);
}

// What a host does before saving a stopped project: a call without audio that carries the last
// parameter changes, then getState.
TEST_F(Vst3ModuleTest, ChangesFlushedWithoutAudioAreSaved)
{
    auto instance = startedInstance();
    HostFakes::FakeParameterChanges changes;
    const ParamValue delay250 = instance->controller->plainParamToNormalized(0, 250.0);
    changes.add(0, {delay250});
    changes.add(2056, {1.0}); // "Bypass"
    // Sample is named explicitly because nullptr arguments cannot deduce it; zero samples and no
    // buses make the flush call.
    ASSERT_EQ(instance->processBlock<float>(nullptr, nullptr, 0, &changes, nullptr), kResultOk);

    auto restored = startedInstance();
    ASSERT_EQ(restored->loadState(instance->saveState()), kResultOk);
    // Compared exactly: the loaded bypass must be fully on.
    EXPECT_EQ(restored->controller->getParamNormalized(2056), 1.0);
    EXPECT_NEAR(restored->controller->getParamNormalized(0), delay250, 1e-6);
    const auto input = SignalProbe::quietNoise(1024, 0.5f);
    // The whole left channel is compared from its first sample, so no fade is expected after
    // loading.
    EXPECT_EQ(restored->render(input, 256)[0], input[0]) << "the restored effect is bypassed";
}

TEST_F(Vst3ModuleTest, RendersSixtyFourBitBlocksAsTheFloatPathBeforeItsConversion)
{
    // Both at 48000 Hz, one fed 32-bit and one 64-bit blocks.
    auto floats = startedInstance(48000.0);
    auto doubles = startedInstance(48000.0, kSample64);
    HostFakes::FakeParameterChanges changes;
    // The same queue goes into the first block of each instance.
    changes.add(0, {floats->controller->plainParamToNormalized(0, 30.0)});
    changes.add(8, {0.5}); // "Diffusion"
    // 180 blocks of 256, 46080 samples or 0.96 s.
    const auto input = SignalProbe::quietNoise(256 * 180, 0.5f);
    const auto viaFloats = floats->render(input, 256, &changes);

    // render handles floats only, so the 64-bit path is fed block by block through processBlock
    // with widened copies of the same input.
    std::vector<double> inLeft(input[0].begin(), input[0].end());
    std::vector<double> inRight(input[1].begin(), input[1].end());
    std::vector<double> outLeft(inLeft.size()), outRight(inRight.size());
    for (size_t offset = 0; offset < inLeft.size(); offset += 256)
    {
        double* inputs[2] = {inLeft.data() + offset, inRight.data() + offset};
        double* outputs[2] = {outLeft.data() + offset, outRight.data() + offset};
        ASSERT_EQ(
            doubles->processBlock(inputs, outputs, 256, offset == 0 ? &changes : nullptr, nullptr),
            kResultOk);
    }
    // Counts samples whose 64-bit output, narrowed to float, differs from the float path; any
    // difference fails.
    size_t differing = 0;
    for (size_t i = 0; i < outLeft.size(); ++i)
        differing += (static_cast<float>(outLeft[i]) != viaFloats[0][i]) +
                     (static_cast<float>(outRight[i]) != viaFloats[1][i]);
    EXPECT_EQ(differing, 0u);
    // Past sample 2000, about 42 ms and beyond the 30 ms delay, a peak above 0.01 shows the match
    // is not just silence.
    EXPECT_GT(*std::max_element(outLeft.begin() + 2000, outLeft.end()), 0.01) << "echoes";
}

// tests/fixtures/linux-written.state was saved by this build (Delay Left 375, FB Left 62.5 %,
// PINGPONG, the phaser at 2.5 Hz, Input Gain -6 dB, Link FB off, FB Right 10 %); the Windows
// build loads the same file. It was written before the record kept the preset name: it must keep
// loading to the same settings and saving the same bytes, as the current version with no name.
TEST_F(Vst3ModuleTest, LoadsTheSavedStateFixtureAndSavesItUnchanged)
{
    // If the file cannot be opened the vector stays empty and the size check stops the test.
    std::ifstream file(MURMEX_LINUX_STATE_FIXTURE, std::ios::binary);
    const std::vector<char> fixture{std::istreambuf_iterator<char>(file),
                                    std::istreambuf_iterator<char>()};
    // 166 bytes, two fewer than the 168 of a record that keeps the preset name.
    ASSERT_EQ(fixture.size(), 166u);
    auto instance = startedInstance();
    ASSERT_EQ(instance->loadState(fixture), kResultOk);
    std::vector<char> resaved = fixture;
    resaved[0] = 2;                      // the version
    resaved.insert(resaved.end(), 2, 0); // an empty preset name
    // The resaved record is 168 bytes, the size of a fresh instance's state.
    EXPECT_EQ(instance->saveState(), resaved);
    // Converting the loaded normalized value back must give exactly 375 ms.
    EXPECT_DOUBLE_EQ(instance->controller->normalizedParamToPlain(
                         0, instance->controller->getParamNormalized(0)),
                     375.0);
    // And the echo is heard at 375 ms.
    EXPECT_NEAR(settledEchoMs(*instance, nullptr, nullptr), 375.0, 1.0);
}

} // namespace
