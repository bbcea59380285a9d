// Shared by the dispatch tests: a recording object listener and a fixture that
// starts from a clean engine and leaves no object listener behind.
#pragma once

#include "engine/core/Director.h"
#include "messaging/ZoMessageDispatch.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct DeliveryLog {
    std::vector<std::string> calls; // "<listener name>:<message id>"
};

class RecordingListener : public ZoMessageDispatchListener {
public:
    RecordingListener(std::string name, std::shared_ptr<DeliveryLog> log, int result = 0)
        : m_name(std::move(name)), m_log(std::move(log)), m_result(result) {}

    int onZoMessageProcess(SZoMessageInfo& info) override {
        m_log->calls.push_back(m_name + ":" + std::to_string(info.messageId));
        if (stopId == info.messageId) info.propagate = false;
        if (onMessage) onMessage(info);
        return m_result;
    }

    int stopId = -1;
    std::function<void(SZoMessageInfo&)> onMessage;

private:
    std::string m_name;
    std::shared_ptr<DeliveryLog> m_log;
    int m_result;
};

class DispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::getInstance()->reset();
        dispatch = ZoMessageDispatch::shareDispatch();
        // Function listeners cannot be removed; ctest runs every test in a process of its own.
        if (dispatch->getListenerCount() != 0 || dispatch->getPendingChangeCount() != 0)
            GTEST_SKIP() << "needs a fresh process (run through ctest)";
        log = std::make_shared<DeliveryLog>();
    }
    void TearDown() override {
        for (auto& l : owned)
            dispatch->removeListener(l.get());
        frame();
    }
    RecordingListener* listener(const std::string& name, int order, int result = 0) {
        owned.push_back(std::make_unique<RecordingListener>(name, log, result));
        dispatch->addListener(owned.back().get(), order);
        return owned.back().get();
    }
    static void frame() { eng::Director::getInstance()->stepFrame(1.0f / 60.0f); }
    unsigned defaultCount() { return dispatch->getDefaultProcessor().getProcessedCount(); }
    using Calls = std::vector<std::string>;

    ZoMessageDispatch* dispatch = nullptr;
    std::shared_ptr<DeliveryLog> log;
    std::vector<std::unique_ptr<RecordingListener>> owned;
};
