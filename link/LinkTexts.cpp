#include "link/LinkTexts.h"

#include "app/LanguageTexts.h"
#include "model/Settings.h"

namespace devlink {

QString Text(int n) { return app::GetLanguageString(model::LanguageCode, n); }
QString Done(int n) { return Text(n) + QStringLiteral("."); }
QString Failed(int n) { return Text(n) + QStringLiteral(" !!!"); }
QString Pending(int n) { return Text(n) + QStringLiteral(" ..."); }

}  // namespace devlink
