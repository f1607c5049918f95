// The Ruvadare's answers to the storage-policy association check, which
// travels as a stored-procedure message (adapters operation 122), for the
// tests of the roads that ask it.
#pragma once

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "QMMessageBase.h"
#include "ScriptableBackend.h"

namespace tb {

// The answer text: error code at position 2, verdict at 1 (0: allowed with
// a notice).
inline std::string storagePolicyCheckAnswer(long long errorCode, long long verdict)
{
    constexpr std::uint32_t kAnswerTag = 513707620u;
    QMMessageBase answer(30, 443, kAnswerTag, "App_CheckStoragePolicyAssociationToSubclientResp");
    answer.setint64(2, 2, errorCode, kAnswerTag, 10268693u);
    answer.setint64(1, 1, verdict, kAnswerTag, 2050334u);
    std::string text;
    EXPECT_EQ(answer.serializeUTF8(text), 0);
    return text;
}

// Operation 122 answers every message with text.
inline void answerStoredProcedure(ScriptableBackend& backend, const std::string& text)
{
    backend.on<AdaptersInterface, 122>(
        [text](unsigned long, const std::string&, std::string& response, std::string&, void*) { response = text; });
}

}  // namespace tb
