#include "link/LinkTexts.h"

#include <map>

#include "model/Settings.h"

namespace devlink {

namespace {
// The English wording of the texts the link shows, used until the program's
// string table is linked in.
const std::map<int, const char*>& EnglishTexts() {
    static const std::map<int, const char*> texts = {
        {101, "Add Service on output channel"},
        {102, "Disconnected from"},
        {103, "Connecting on COM"},
        {104, "ERROR on COM"},
        {108, "Remove Service on output channel"},
        {112, "Reset send OK"},
        {113, "ERROR send Reset"},
        {114, "Tuner info Request OK"},
        {115, "Timeout send Tuner info Request"},
        {116, "ERROR send Tuner info Request"},
        {117, "Tuner write OK"},
        {118, "Channel info Request OK"},
        {119, "Timeout send Channel info Request"},
        {120, "ERROR send Channel info Request"},
        {121, "Channel write OK"},
        {122, "Tuner Service Request OK"},
        {123, "Tuner Service not found"},
        {124, "No transponder found"},
        {125, "Waiting download services list"},
        {126, "Tuner Service waiting download"},
        {127, "ERROR send Tuner Service Request"},
        {128, "Channel Service Request OK"},
        {129, "Channel Service not found"},
        {130, "No Service on output channel"},
        {131, "ERROR send Channel Service Request"},
        {132, "Service Add on output channel"},
        {133, "Service output of range"},
        {134, "Full list on Service channel output"},
        {135, "Service already on channel output"},
        {136, "Waiting add Service on channel output"},
        {137, "ERROR !!! Service Add command"},
        {138, "ERROR !!! Unknow command"},
        {139, "Impossible Add Service on channel output"},
        {140, "Service removed on output channel"},
        {141, "Empty list on Service channel output"},
        {142, "Waiting remove Service on channel output"},
        {143, "ERROR !!! Service Remove command"},
        {144, "Impossible Remove Service on channel output"},
        {145, "All Service removed on output channel"},
        {146, "Waiting remove all Service on channel output"},
        {147, "Impossible remove all Service on channel output"},
        {148, "ERROR send Status Request"},
        {149, "ERROR send Version Request"},
        {185, "ERROR send CAM status Request"},
        {186, "ERROR send CAID module support"},
        {216, "Mode write OK"},
        {217, "ERROR send Mode status Request"},
        {218, "NIT write OK"},
        {219, "ERROR send NIT status Request"},
        {233, "ERROR send CAM reset mode Request"},
        {234, "CAM Reset Mode write OK"},
    };
    return texts;
}
}  // namespace

QString Text(int n) {
    const auto& texts = EnglishTexts();
    const auto it = texts.find(n);
    return it == texts.end() ? QString() : QString::fromLatin1(it->second);
}

QString Done(int n) { return Text(n) + QStringLiteral("."); }
QString Failed(int n) { return Text(n) + QStringLiteral(" !!!"); }
QString Pending(int n) { return Text(n) + QStringLiteral(" ..."); }

}  // namespace devlink
