// The message classes of the service requests: each made with its kind and
// tag id, copied whole, and refusing another class's text.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "QMMessageClasses.h"

namespace {

// One row of the catalogue: the class name for failure traces, a factory for a fresh default
// instance, and the family, type and tag id that instance must report.
struct Entry {
    const char* name;
    std::function<QMMessageBase()> make;
    int family, type;
    std::uint32_t tagId;
};

// Turns the class name into the trace text with #cls; the lambda builds a new default object each
// call, so every test step starts from an untouched message.
#define YK_CLASS(cls, family, type, tag) {#cls, [] { return QMMessageBase(cls()); }, family, type, tag}

const std::vector<Entry>& catalogue()
{
    // Function-local static: the table is built once, on the first call, and both tests then share
    // the same entries.
    static const std::vector<Entry> entries{
        YK_CLASS(App::GenericResp, 30, 1595, 519224871u),
        YK_CLASS(Plx::GenericResp, 22, 422, 385007143u),
        YK_CLASS(YkEntities::SubClientEntity, 18, 10, 316205518u),
        YK_CLASS(YkEntities::ClientEntity, 18, 4, 305124270u),
        YK_CLASS(App::VSAReplicationResp, 30, 11, 509808632u),
        YK_CLASS(App::DoroDaveReplicationResp, 30, 640, 516576501u),
        YK_CLASS(Plx::SetConfigurationPolicyReq, 22, 314, 369658008u),
        YK_CLASS(Plx::ConfigurationPolicyResp, 22, 311, 382695832u),
        YK_CLASS(Plx::GetConfigurationPolicyReq, 22, 312, 382004364u),
        YK_CLASS(Plx::GetConfigurationPolicyResp, 22, 313, 383296930u),
        YK_CLASS(Plx::DeleteConfigurationPolicyReq, 22, 315, 382597473u),
        YK_CLASS(Plx::GetSubclientsForConfigurationPolicyReq, 22, 487, 382273505u),
        YK_CLASS(Plx::GetNodesAssociatedForConfigurationPolicyReq, 22, 489, 372014174u),
        YK_CLASS(Plx::SetEmailPolicyAssociationReq, 22, 331, 379231689u),
        YK_CLASS(Plx::EmailAssociationsResp, 22, 333, 384979614u),
        YK_CLASS(Plx::EmailPolicyAssociation, 22, 330, 379443155u),
        YK_CLASS(Plx::EmailPolicyAssociationDetails, 22, 326, 373066195u),
        YK_CLASS(Plx::PSTIngestion, 22, 575, 378396531u),
        YK_CLASS(Plx::GetEmailPolicyAssociationReq, 22, 335, 382616917u),
        YK_CLASS(Plx::SearchInfo, 22, 709, 376702614u),
        YK_CLASS(Plx::GetEmailAssociationsResp, 22, 336, 378206504u),
        YK_CLASS(Plx::EmailAssociation, 22, 334, 380134245u),
        YK_CLASS(Plx::CloudAppAssociationsResp, 22, 568, 379139822u),
        YK_CLASS(Plx::GetCloudAppAssociationsResp, 22, 569, 380996644u),
        YK_CLASS(Plx::SetCloudAppPolicyAssociationReq, 22, 563, 371744093u),
        YK_CLASS(Plx::UpdateCloudAppPolicyAssociationReq, 22, 564, 370822532u),
        YK_CLASS(Plx::SetCloudAppV1PolicyAssociationReq, 22, 566, 374112504u),
        YK_CLASS(Plx::SetCloudAppUserBackupStats, 22, 570, 376078148u),
        YK_CLASS(Plx::GetCloudAppPolicyAssociationReq, 22, 565, 373226065u),
        YK_CLASS(Plx::GetOffice365SPV2MemberServerReq, 22, 685, 385189512u),
        YK_CLASS(Plx::GetOffice365SPV2MemberServerResp, 22, 686, 381373222u),
        YK_CLASS(Plx::GetOffice365SPV2PseudoClientsReq, 22, 683, 376839437u),
        YK_CLASS(Plx::GetOffice365SPV2PseudoClientsResp, 22, 684, 374179137u),
        YK_CLASS(Plx::JuornalRecipientsResp, 22, 340, 377057045u),
        YK_CLASS(App::GeneralCloudProperties, 30, 577, 0x1E5A1B2Du),
        YK_CLASS(App::GetVSMemberServersRequest, 30, 385, 0x1E8E592Cu),
        YK_CLASS(App::GetVSMemberServersResponse, 30, 386, 0x1E8E592Du),
        YK_CLASS(App::GetVSAClientGroupMemberListReq, 30, 3062, 0x1E57FE60u),
        YK_CLASS(App::GetVSAClientGroupMemberListResp, 30, 3063, 0x1E57FE61u),
        YK_CLASS(App::GetClientGroupMemberListReq, 30, 2954, 0x1E5F1B68u),
        YK_CLASS(App::GetClientGroupMemberListResp, 30, 2955, 0x1E5F1B69u),
    };
    return entries;
}

// For every catalogue class this checks the identity it reports, a deep copy, and a round trip
// through both text forms.
TEST(MessageCatalogue, EveryClassHasItsKindAndTagAndTravelsWhole)
{
    for (const Entry& e : catalogue()) {
        SCOPED_TRACE(e.name);
        QMMessageBase m = e.make();
        EXPECT_EQ(m.getFamily(), e.family);
        EXPECT_EQ(m.getType(), e.type);
        EXPECT_EQ(m.getTagID(), e.tagId);
        // The top byte of each tag id must equal the family. For example, 519224871 >> 24 is 30
        // for App::GenericResp, and 0x1E5A1B2D >> 24 is 0x1E, also 30.
        EXPECT_EQ(m.getTagID() >> 24, static_cast<std::uint32_t>(e.family));

        // A copy holds everything, sub-messages and lists included, and
        // stays apart from its original.
        m.setint64(1, 1, 0x1'0000'0001LL, e.tagId, 10268693u);
        // With both flags true, this creates a sub-message of family 22, type 422 at field 2 and
        // returns a reference into m. That reference is used to change the original after the copy
        // is taken.
        QMMessageBase& sub = m.getObjectAccessor(true, true, 2, 2, e.tagId, 3496912u, 22, 422);
        sub.setstring(2, 2, "inner", 385007143u, 12053727u);
        m.getlistobject(3, 3, e.tagId, 5420050u, true).push_back(QMMessageBase(22, 334));
        QMMessageBase copy(m);
        // This change comes after the copy, so the copy still reading "inner" shows it does not
        // share the sub-message with m.
        sub.setstring(2, 2, "changed", 385007143u, 12053727u);
        EXPECT_EQ(copy.getint64(1, e.tagId, 10268693u), 0x1'0000'0001LL);
        // Reads with the second flag false, so a missing sub-message is not created in the copy
        // just to satisfy the read.
        EXPECT_EQ(copy.getObjectAccessor(true, false, 2, 2, e.tagId, 3496912u, 22, 422)
                      .getstring(2, 2, 385007143u, 12053727u),
                  "inner");
        EXPECT_EQ(copy.getlistobject(3, 3, e.tagId, 5420050u, false).size(), 1u);

        // Both text forms read back into the same class.
        for (bool utf8 : {true, false}) {
            std::string xml;
            // An ASSERT inside the loop returns from the whole test at the first failing class and
            // form.
            ASSERT_EQ(utf8 ? copy.serializeUTF8(xml, false) : copy.serialize(xml, false), 0);
            // Reads back into a fresh instance of the same class, so only the text carries the
            // value.
            QMMessageBase back = e.make();
            ASSERT_EQ(back.unserialize(xml), 0) << xml;
            EXPECT_EQ(back.getint64(1, e.tagId, 10268693u), 0x1'0000'0001LL);
        }
    }
}

// Every ordered pair of different classes is tried. With the 41 entries that is 41 × 40 = 1640
// refusals, each traced by both names.
TEST(MessageCatalogue, ATextOfAnotherClassIsRefused)
{
    const auto& entries = catalogue();
    for (const Entry& from : entries) {
        std::string xml;
        ASSERT_EQ(from.make().serializeUTF8(xml), 0);
        for (const Entry& into : entries) {
            // Reading a class's own text is the successful case already covered by the previous
            // test, so it is skipped here.
            if (&from == &into) continue;
            QMMessageBase target = into.make();
            EXPECT_EQ(target.unserialize(xml), QM_ERR_WRONG_MESSAGE) << from.name << " into " << into.name;
        }
    }
}

}  // namespace
