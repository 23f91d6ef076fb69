// The reply handles the tests wait on: a wait that runs out fails its test and ends it, and
// nothing is left to hang on what the test leaves behind.

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "app/app_support.hpp"
#include "app/dispatcher/dispatcher.hpp"

namespace quorvane_app::testing_support {
namespace {

using bridge::error::BridgeError;
using bridge::shared_session::SharedSession;
using dispatcher::request::Body;
using quorvane_core::Result;

// An operation slower than the wait: the wait fails naming the request it still waits for, the
// answer that comes after its recorder is gone lands in state the reply handle keeps alive, and
// the dispatcher, which waits for its task, ends once the operation does.
TEST(Recorder, AWaitThatRunsOutFailsNamingWhatItWaitsForAndTheLateAnswerLandsSafely) {
    std::mutex mutex;
    std::condition_variable changed;
    bool release = false;
    dispatcher::operations::Operations o = dispatcher::operations::Operations::standard();
    o.recent_documents = [&](platform::app_handle::AppHandle&) -> Result<std::vector<std::string>, BridgeError> {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return release; });
        return std::vector<std::string>{};
    };
    SharedSession shared;
    platform::app_handle::FixedAppHandle app("/nonexistent");
    {
        dispatcher::dispatcher::Dispatcher channel(shared, app, std::move(o));
        {
            Recorder recorder;
            channel.dispatch_command("recent_documents", Body::json("{}"), recorder.reply("recent"));
            channel.dispatch_command("engine_info", Body::json("{}"), recorder.reply("engine"));
            std::vector<Recorder::Entry> answers;
            EXPECT_NONFATAL_FAILURE(
                answers = recorder.wait(2, Clock::now()),
                R"(no answer to "recent" within the test's time limit (1 of 2 awaited answers came))");
            std::vector<std::string> tags;
            for (const auto& entry : answers) tags.push_back(entry.tag);
            EXPECT_EQ(tags, std::vector<std::string>{"engine"});  // no assertion returns before the release below
        }
        {
            std::lock_guard lock(mutex);
            release = true;
        }
        changed.notify_all();
    }
}

}  // namespace
}  // namespace quorvane_app::testing_support
