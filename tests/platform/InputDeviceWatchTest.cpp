// The input device watch: a device coming to the folder, input on a watched
// device and a device going each call it, from the watch's own thread.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/InputDeviceWatch.h"

namespace tsukimado::test {
namespace {

class DeviceWatch : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/tsukimado-input-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder_ = name;
        device_ = folder_ + "/event0";
        ASSERT_EQ(mkfifo(device_.c_str(), 0600), 0);
        // Read and write: a FIFO opened so never blocks and is a writer
        // whose close the watch sees as the device going.
        writer_ = ::open(device_.c_str(), O_RDWR | O_NONBLOCK);
        ASSERT_GE(writer_, 0);
    }
    void TearDown() override {
        watch_.reset();
        if (writer_ >= 0) ::close(writer_);
        std::filesystem::remove_all(folder_);
    }
    void StartWatch() {
        watch_ = std::make_unique<InputDeviceWatch>(folder_, [this] {
            std::lock_guard<std::mutex> lock(mutex_);
            ++calls_;
            changed_.notify_all();
        });
    }
    int Calls() {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }
    // Waits (a hang guard only) until the watch has called `count` times.
    bool CalledAtLeast(int count) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return calls_ >= count; });
    }
    // How many descriptors of this process lead to the device.
    int OpenOnDevice() const {
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
            std::error_code error;
            if (std::filesystem::read_symlink(entry.path(), error) == device_) ++n;
        }
        return n;
    }
    bool OpenOnDeviceBecomes(int count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (OpenOnDevice() != count) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    void Write() { ASSERT_EQ(::write(writer_, "x", 1), 1); }

    std::string folder_, device_;
    int writer_ = -1;
    std::unique_ptr<InputDeviceWatch> watch_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int calls_ = 0;
};

TEST_F(DeviceWatch, ADeviceComingToTheFolderCallsAtOnceAndAgainAfterAMoment) {
    StartWatch();
    ASSERT_TRUE(watch_->WatchesFolder());
    EXPECT_EQ(Calls(), 0);
    std::FILE* f = std::fopen((folder_ + "/event1").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(CalledAtLeast(1));
    EXPECT_TRUE(CalledAtLeast(2)) << "the follow-up for the device database";
}

TEST_F(DeviceWatch, InputOnAWatchedDeviceCallsAndTheWatchLetsGoOfDevicesNoLongerWanted) {
    StartWatch();
    watch_->Watch({device_});
    ASSERT_TRUE(OpenOnDeviceBecomes(2)) << "the watch's own reader beside the test's";
    Write();
    EXPECT_TRUE(CalledAtLeast(1));
    Write();  // read and dropped by the watch, called again
    EXPECT_TRUE(CalledAtLeast(2));
    watch_->Watch({});
    EXPECT_TRUE(OpenOnDeviceBecomes(1));
}

TEST_F(DeviceWatch, ADeviceThatGoesIsClosedAndAWatchWithoutItsFolderStillWatchesDevices) {
    watch_ = std::make_unique<InputDeviceWatch>(folder_ + "/none", [this] {
        std::lock_guard<std::mutex> lock(mutex_);
        ++calls_;
        changed_.notify_all();
    });
    EXPECT_FALSE(watch_->WatchesFolder());
    watch_->Watch({device_, folder_ + "/missing"});
    ASSERT_TRUE(OpenOnDeviceBecomes(2));
    Write();
    EXPECT_TRUE(CalledAtLeast(1));
    ::close(writer_);  // the device goes
    writer_ = -1;
    EXPECT_TRUE(OpenOnDeviceBecomes(0));
    EXPECT_TRUE(CalledAtLeast(2));
}

}  // namespace
}  // namespace tsukimado::test
