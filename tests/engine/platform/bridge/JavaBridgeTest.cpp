// The Java bridge stand-in: simulated classes by name, typed static and instance calls, the built-in
// activity and Google Play services driven by the deployment settings, and Java's refusals as exceptions.
#include <gmock/gmock.h>

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/platform/AndroidJavaObject.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using ::testing::HasSubstr;

namespace {

class JavaBridgeTest : public test::EngineFixture {
protected:
    // The simulated services look at these settings when they are called, so a test can change
    // them between two lookups on one engine.
    Config& settings() { return engine().deployment(); }

    // The advertising identifier lookup as a caller writes it against the real bridge.
    static std::string AdvertisingId() {
        AndroidJavaClass player("com.crossroads.engine.CrossroadsPlayer");
        AndroidJavaObject activity = player.GetStatic<AndroidJavaObject>("currentActivity");
        AndroidJavaClass availability("com.google.android.gms.common.GoogleApiAvailability");
        // getInstance gives the object that answers the status call, and 0 means available. Any
        // other status must return before the identifier is asked for, since that request throws
        // when the services are off.
        int status = availability.CallStatic<AndroidJavaObject>("getInstance")
                         .Call<int>("isGooglePlayServicesAvailable", activity);
        if (status != 0) return "unavailable";
        AndroidJavaClass client("com.google.android.gms.ads.identifier.AdvertisingIdClient");
        return client.CallStatic<AndroidJavaObject>("getAdvertisingIdInfo", activity)
            .Call<std::string>("getId");
    }
};

TEST_F(JavaBridgeTest, GooglePlayServicesFollowTheDeploymentSettings) {
    EXPECT_EQ(AdvertisingId(), "");  // default: available, but no identifier (getId returns null)
    settings().Set("google_play.advertising_id", "38400000-8cf0-11bd-b23e-10b96e40000d");
    EXPECT_EQ(AdvertisingId(), "38400000-8cf0-11bd-b23e-10b96e40000d");
    // The identifier is still set at this point, but the unavailable services take precedence over
    // it.
    settings().Set("google_play.services_available", "false");
    EXPECT_EQ(AdvertisingId(), "unavailable");

    AndroidJavaClass client(JavaBridge::kAdvertisingIdClient);
    AndroidJavaObject activity =
        AndroidJavaClass(JavaBridge::kPlayerClass).GetStatic<AndroidJavaObject>("currentActivity");
    // The request made without looking at the status first. It shows what the early return in
    // AdvertisingId avoids.
    EXPECT_THROW(client.CallStatic<AndroidJavaObject>("getAdvertisingIdInfo", activity),
                 AndroidJavaException);
}

TEST_F(JavaBridgeTest, TheActivityIsOneObject) {
    AndroidJavaClass player(JavaBridge::kPlayerClass);
    AndroidJavaObject a = player.GetStatic<AndroidJavaObject>("currentActivity");
    // Each lookup creates a new handle, and handles compare equal when they refer to the same
    // object. Code that keeps the activity may therefore compare it with a later lookup.
    EXPECT_EQ(a, player.GetStatic<AndroidJavaObject>("currentActivity"));
    EXPECT_EQ(a.className(), "com.crossroads.engine.CrossroadsPlayerActivity");
    EXPECT_EQ(a.Call<std::string>("getPackageName"), "com.crossroads.game");
    AndroidJavaClass availability(JavaBridge::kGoogleApiAvailability);
    EXPECT_EQ(availability.CallStatic<AndroidJavaObject>("getInstance"),
              availability.CallStatic<AndroidJavaObject>("getInstance"));
}

TEST_F(JavaBridgeTest, SimulatedClassesWithStaticsInstancesAndConstructors) {
    // Each call in the chain adds one member to the class. The fields of an instance are not
    // declared: they come into being when the constructor sets them.
    JavaBridge::DefineClass("com.example.Counter")
        .StaticField("START", 10)
        .Constructor([](AndroidJavaObject& self, const JavaArgs& args) {
            // START is read while an object is being constructed, not when the class is defined.
            // Without arguments n starts at START, otherwise at the first argument.
            self.Set("n", args.empty() ? AndroidJavaClass("com.example.Counter").GetStatic<int>("START")
                                       : args[0].As<int>());
        })
        .StaticMethod("twice", [](const JavaArgs& args) { return JavaValue(args.at(0).As<int64_t>() * 2); })
        .Method("add",
                [](AndroidJavaObject& self, const JavaArgs& args) {
                    // self is the object the call was made on, so each instance counts for itself:
                    // 10 + 1 = 11 for one and 5 + 2 = 7 for the other.
                    self.Set("n", self.Get<int>("n") + args.at(0).As<int>());
                    return JavaValue(self.Get<int>("n"));
                })
        .Method("ratio", [](AndroidJavaObject& self, const JavaArgs&) {
            // Dividing by a float keeps the fraction: 7 / 4.0f is 1.75, which a float holds
            // exactly, so the test can compare for equality after the widening.
            return JavaValue(self.Get<int>("n") / 4.0f);
        });

    AndroidJavaObject fromStart("com.example.Counter");
    AndroidJavaObject fromFive("com.example.Counter", 5);
    EXPECT_EQ(fromStart.Call<int>("add", 1), 11);
    EXPECT_EQ(fromFive.Call<int>("add", 2), 7);
    EXPECT_EQ(fromFive.Get<int>("n"), 7);
    EXPECT_EQ(fromFive.Call<double>("ratio"), 1.75);  // a float result widens to double
    AndroidJavaClass counter("com.example.Counter");
    EXPECT_EQ(counter.CallStatic<int64_t>("twice", 21), 42);  // int argument read as long
    counter.SetStatic("START", 100);
    // An object made after the change starts at the new static value.
    EXPECT_EQ(AndroidJavaObject("com.example.Counter").Get<int>("n"), 100);
    // The method still runs and its result is dropped, so n goes from 7 to 8.
    fromFive.Call("add", 1);  // a void call
    EXPECT_EQ(fromFive.Get<int>("n"), 8);
}

TEST_F(JavaBridgeTest, RefusalsThrowAndNameTheJavaException) {
    // The class has one method and no constructor, static method or field of its own. It can be
    // created without arguments, but not with one.
    JavaBridge::DefineClass("com.example.Plain").Method("name", [](AndroidJavaObject&, const JavaArgs&) {
        return JavaValue("plain");
    });
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* exception;
    };
    // Each row fails for one reason. For the wrong result type, for example, the method exists and
    // runs, but its string can't be read as an int.
    const std::vector<Case> cases = {
        {"unknown class", [] { AndroidJavaClass("com.example.Missing"); },
         "java.lang.ClassNotFoundException"},
        {"unknown static", [] { AndroidJavaClass("com.example.Plain").CallStatic<int>("nope"); },
         "java.lang.NoSuchMethodError"},
        {"unknown method", [] { AndroidJavaObject("com.example.Plain").Call<int>("nope"); },
         "java.lang.NoSuchMethodError"},
        {"unknown field", [] { AndroidJavaObject("com.example.Plain").Get<int>("nope"); },
         "java.lang.NoSuchFieldError"},
        {"wrong result type", [] { AndroidJavaObject("com.example.Plain").Call<int>("name"); },
         "java.lang.ClassCastException"},
        {"call on null", [] { AndroidJavaObject().Call<int>("name"); }, "java.lang.NullPointerException"},
        {"constructor arguments", [] { AndroidJavaObject("com.example.Plain", 1); },
         "java.lang.NoSuchMethodError"},
        {"wrong arity",
         [] {
             // Built-in classes check the number of arguments as well: getInstance exists but
             // takes none.
             AndroidJavaClass(JavaBridge::kGoogleApiAvailability)
                 .CallStatic<AndroidJavaObject>("getInstance", 1);
         },
         "java.lang.NoSuchMethodError"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            // Reached only if the call returned normally. The failure is not fatal, so the
            // remaining rows still run.
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const AndroidJavaException& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.exception)) << c.what;
        }
    }
}

TEST_F(JavaBridgeTest, RegistrationsEndWithTheEngine) {
    // An empty definition is enough for the name to be known, which is all that this test needs.
    JavaBridge::DefineClass("com.example.Session");
    EXPECT_TRUE(JavaBridge::HasClass("com.example.Session"));
    // The restart drops what was registered in the old engine. Game or test code has to define its
    // classes again for each engine.
    Restart();
    EXPECT_FALSE(JavaBridge::HasClass("com.example.Session"));
    EXPECT_TRUE(JavaBridge::HasClass(JavaBridge::kPlayerClass));  // built-ins come back
    // Built-in classes can be removed like any other, and the name is then refused as unknown.
    JavaBridge::RemoveClass(JavaBridge::kPlayerClass);
    EXPECT_THROW(AndroidJavaClass{JavaBridge::kPlayerClass}, AndroidJavaException);
}

}  // namespace
