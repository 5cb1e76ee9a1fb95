#pragma once
// What an output-tree node keeps of the list line it was built from: the
// service id as listed, its channel number, its decrypt flag and its name as
// listed. Save Config writes service lines from these, so a name holding
// " - " or the word "Decrypt" is saved as it is, whatever the node's text.
//
// The root of an output tree keeps how many lines of the list it shows could
// not be read, so that Save Config can say the file would lack them. A tree
// emptied or rebuilt forgets them with its root.
#include <QString>
#include <QStringList>
#include <QTreeWidgetItem>
#include <optional>

struct OutputServiceData {
    QString Id;       // the decimal digits as the device listed them
    int Lcn = 0;      // 0 = none
    int Decrypt = 0;  // the list's decrypt field, 0 when absent
    QString Name;     // untrimmed, normally beginning with a blank
};

inline constexpr int OutputServiceRole = Qt::UserRole + 1;
inline constexpr int UnreadLinesRole = Qt::UserRole + 2;

inline void SetOutputServiceData(QTreeWidgetItem& node, const OutputServiceData& data) {
    node.setData(0, OutputServiceRole,
                 QStringList{data.Id, QString::number(data.Lcn), QString::number(data.Decrypt), data.Name});
}

// Nothing for a node that was not built from a list line.
inline std::optional<OutputServiceData> OutputServiceDataOf(const QTreeWidgetItem& node) {
    const QVariant value = node.data(0, OutputServiceRole);
    if (!value.isValid()) return std::nullopt;
    const QStringList fields = value.toStringList();
    if (fields.size() != 4) return std::nullopt;
    return OutputServiceData{fields[0], fields[1].toInt(), fields[2].toInt(), fields[3]};
}

inline void SetUnreadLines(QTreeWidgetItem& root, int lines) { root.setData(0, UnreadLinesRole, lines); }
inline int UnreadLinesOf(const QTreeWidgetItem& root) { return root.data(0, UnreadLinesRole).toInt(); }
