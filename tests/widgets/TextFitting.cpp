/*
 * Measures whether the visible texts of a window fit the space their widgets give them, and
 * describes those that don't. A Checker walks the widgets below a root and sends each supported
 * kind to its own check, which compares the font size with a readable minimum and the needed size
 * with the room the widget or its style leaves. The labels' checks also record where their text
 * lies, and once the walk is over these areas are compared with neighbouring buttons and labels.
 * The findings come back as a list of sentences, which can be turned into test failures.
 */
#include "widgets/TextFitting.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <algorithm>

#include "main/PictureButton.h"
#include "platform/FittingText.h"

namespace textfit {

namespace {

// Collects the problems of one window, naming each text by its widget.
class Checker {
public:
    // Without a root the whole window is checked. A smaller root limits which widgets are visited,
    // but visibility and the smallest readable size are still taken from the window.
    Checker(QWidget* window, QWidget* root)
        : window_(window),
          root_(root != nullptr ? root : window),
          floor_(kReadableShare * window->font().pointSizeF()) {}

    // Findings and text areas pile up in the members, so a Checker is good for one run; Problems()
    // creates a new one for each call.
    QStringList Run() {
        // As the operator sees it: texts just written have been laid out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The search goes down through all levels but leaves out the root itself. PictureButton is
        // asked for before QPushButton, so such a button gets the caption check whatever else it
        // also is.
        for (QWidget* widget : root_->findChildren<QWidget*>()) {
            if (!Shown(widget)) continue;
            if (auto* label = qobject_cast<QLabel*>(widget)) {
                Label(label);
            } else if (auto* picture = qobject_cast<PictureButton*>(widget)) {
                Picture(picture);
            } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
                Push(button);
            } else if (auto* check = qobject_cast<QAbstractButton*>(widget);
                       check != nullptr && (qobject_cast<QCheckBox*>(widget) != nullptr ||
                                            qobject_cast<QRadioButton*>(widget) != nullptr)) {
                CheckOrOption(check);
            } else if (auto* frame = qobject_cast<QGroupBox*>(widget)) {
                Title(frame);
            } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
                Entries(list);
            } else if (auto* header = qobject_cast<QHeaderView*>(widget)) {
                Headers(header);
            }
        }
        // Has to follow the loop, since the label checks fill the list of text areas it compares.
        Overlaps();
        return problems_;
    }

private:
    // isVisibleTo asks whether the widget would be visible if the window were, so a window not yet
    // shown can be checked while hidden pages drop out. The last test leaves out widgets in a
    // child window of their own.
    bool Shown(QWidget* widget) const {
        return widget->isVisibleTo(window_) && widget->width() > 0 && widget->height() > 0 &&
               widget->window() == window_;
    }

    // Gives, for example, QLabel lblFEC "FEC". Without an object name just the class and the text
    // remain.
    static QString Name(const QWidget* widget, const QString& text) {
        const QString name = widget->objectName().isEmpty() ? QString() : " " + widget->objectName();
        return QString("%1%2 \"%3\"").arg(widget->metaObject()->className(), name, text);
    }

    void Problem(const QWidget* widget, const QString& text, const QString& what) {
        problems_ << Name(widget, text) + ": " + what;
    }

    // The small tolerance lets a font exactly at the minimum pass in spite of floating-point
    // error.
    void Readable(const QWidget* widget, const QString& text, const QFont& drawn) {
        if (drawn.pointSizeF() < floor_ - 0.01)
            Problem(widget, text, QString("drawn at %1 pt, below %2 pt").arg(drawn.pointSizeF()).arg(floor_));
    }

    // Sizes that are exactly equal fit. QString::arg fills the lowest number left, so the font
    // size comes last in the calls although %5 stands earlier in the sentence.
    void Room(const QWidget* widget, const QString& text, QSize need, QSize room, const QFont& drawn) {
        if (need.width() > room.width() || need.height() > room.height())
            Problem(widget, text,
                    QString("needs %1 x %2 px at %5 pt, has %3 x %4")
                        .arg(need.width())
                        .arg(need.height())
                        .arg(room.width())
                        .arg(room.height())
                        .arg(drawn.pointSizeF()));
    }

    // A label's text, aligned in its contents as QLabel draws it.
    void Label(QLabel* label) {
        const QString text = label->text();
        // Rich text is left out because plain font metrics would measure its tags as letters.
        if (text.isEmpty() || Qt::mightBeRichText(text)) return;
        auto* fitting = qobject_cast<platform::FittingLabel*>(label);
        // A FittingLabel can draw in another font than the one set on it, so the measuring uses
        // the font it really draws with.
        const QFont drawn = fitting != nullptr ? fitting->DrawnFont() : label->font();
        Readable(label, text, drawn);
        const QFontMetrics metrics(drawn);
        const int m = label->margin();
        QRect room = label->contentsRect().adjusted(m, m, -m, -m);
        // A negative indent means that QLabel chooses one itself, and it is not counted here. A
        // positive one takes room on the side the text is aligned to, after left and right are
        // resolved for the layout direction.
        if (label->indent() > 0) {
            const Qt::Alignment a = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
            if (a & Qt::AlignLeft) room.setLeft(room.left() + label->indent());
            if (a & Qt::AlignRight) room.setRight(room.right() - label->indent());
        }
        QSize need;
        if (label->wordWrap())
            need = metrics.boundingRect(room, int(label->alignment()) | Qt::TextWordWrap, text).size();
        else
            need = metrics.size(Qt::TextExpandTabs, text);
        // The text block placed as the label would place it. If it is larger than the room it
        // reaches outside, which the checks below rely on.
        const QRect box = QStyle::alignedRect(label->layoutDirection(), label->alignment(), need, room);
        // A single line is judged by its letters and not by its line height, which includes space
        // that may be cut off unseen. In a label 14 px high, a centred line of 18 px starts at -2.
        // With an ascent of 14 its baseline is at 12, so capitals 10 px tall cover 2 to 11 and
        // fit.
        if (need.width() > room.width()) {
            Room(label, text, need, room.size(), drawn);
        } else if (!label->wordWrap() && !text.contains('\n')) {
            // One line: the letters themselves must lie within the label.
            const QRect ink =
                metrics.tightBoundingRect(text).translated(box.left(), box.top() + metrics.ascent());
            // bottom() is the last pixel row used, so it has to stay below the height.
            if (ink.top() < 0 || ink.bottom() >= label->height())
                Problem(label, text,
                        QString("letters from %1 to %2 px in a label %3 px high")
                            .arg(ink.top())
                            .arg(ink.bottom())
                            .arg(label->height()));
        } else if (need.height() > room.height()) {
            Room(label, text, need, room.size(), drawn);
        }
        // Moved into the parent's coordinates, the ones in which sibling widgets report their
        // geometry. A text that was too large is recorded too, as it is the likeliest to run into
        // a neighbour.
        texts_.push_back({label, box.translated(label->pos())});
    }

    // A main-window action button: its caption wraps below the picture.
    void Picture(PictureButton* button) {
        const QString text = button->text();
        if (text.isEmpty()) return;
        const QFont drawn = button->CaptionFont();
        Readable(button, text, drawn);
        // Area and wrapping flags come from the button class itself, so the caption is measured
        // with its own layout rules. The wrapped text can then be too high as well as too wide.
        const QRect area = button->CaptionArea();
        const QRect used = QFontMetrics(drawn).boundingRect(area, PictureButton::CaptionFlags, text);
        Room(button, text, used.size(), area.size(), drawn);
    }

    // Rebuilds the description of the button that the style needs to compute its areas. The flat
    // and default features are passed on because a style may reserve a different frame for them.
    static QStyleOptionButton ButtonOption(QAbstractButton* button) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        if (auto* push = qobject_cast<QPushButton*>(button)) {
            if (push->isFlat()) option.features |= QStyleOptionButton::Flat;
            if (push->autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
            if (push->isDefault()) option.features |= QStyleOptionButton::DefaultButton;
        }
        return option;
    }

    // Text and picture side by side within the bevel, with the margins the
    // style asks for around them.
    void Push(QPushButton* button) {
        const QString text = button->text();
        if (text.isEmpty()) return;
        Readable(button, text, button->font());
        const QStyleOptionButton option = ButtonOption(button);
        QStyle* style = button->style();
        const QRect contents = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
        // With the mnemonic flag the & of a shortcut takes no width. For a text of 60 x 15 px, a
        // margin of 6 and an icon of 16 px, the need grows to 66 x 21 and then, with the gap of 4,
        // to 86 x 21.
        QSize need = button->fontMetrics().size(Qt::TextShowMnemonic, text) + QSize(margin, margin);
        if (!button->icon().isNull()) {
            need.rwidth() += button->iconSize().width() + 4;
            need.setHeight(std::max(need.height(), button->iconSize().height()));
        }
        Room(button, text, need, contents.size(), button->font());
    }

    void CheckOrOption(QAbstractButton* button) {
        const QString text = button->text();
        if (text.isEmpty()) return;
        Readable(button, text, button->font());
        const QStyleOptionButton option = ButtonOption(button);
        const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
        const QRect contents = button->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, button);
        // The width is what the style leaves beside the indicator, but the height is that of the
        // whole button, because the contents area can be lower than the widget.
        Room(button, text, button->fontMetrics().size(Qt::TextShowMnemonic, text),
             QSize(contents.width(), button->height()), button->font());
    }

    // The title on the frame's top edge, with as much room after it as the
    // style leaves before it.
    void Title(QGroupBox* frame) {
        const QString text = frame->title();
        if (text.isEmpty()) return;
        Readable(frame, text, frame->font());
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.text = text;
        option.lineWidth = 1;
        option.textAlignment = frame->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (frame->isCheckable()) option.subControls |= QStyle::SC_GroupBoxCheckBox;
        if (frame->isFlat()) option.features |= QStyleOptionFrame::Flat;
        const QRect title =
            frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
        // At least 1 px is kept on both sides, even where the style starts the title at the very
        // edge. A title 80 px wide that starts at 9 needs 98 px: it fits a frame of 100 and fails
        // in one of 96.
        const int before = std::max(title.left(), 1);
        const int need = frame->fontMetrics().horizontalAdvance(text);
        // Both heights are 0, so this compares the width alone.
        Room(frame, text, QSize(std::max(need, title.width()) + 2 * before, 0), QSize(frame->width(), 0),
             frame->font());
    }

    // Every entry the list can show in its field.
    void Entries(QComboBox* list) {
        Readable(list, list->currentText(), list->font());
        QStyleOptionComboBox option;
        option.initFrom(list);
        option.editable = list->isEditable();
        option.frame = list->hasFrame();
        option.iconSize = list->iconSize();
        option.subControls = QStyle::SC_All;
        const QRect field =
            list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
        // All entries are measured, not just the current one, so a text that would be cut off
        // after a later selection is found now.
        for (int i = 0; i < list->count(); ++i) {
            const QString text = list->itemText(i);
            // No mnemonic flag here: an & in an entry is measured as a letter.
            QSize need = list->fontMetrics().size(0, text);
            if (!list->itemIcon(i).isNull()) need.rwidth() += list->iconSize().width() + 4;
            // Drawn one pixel in from each side of the field.
            Room(list, text, need, field.size() - QSize(2, 0), list->font());
        }
    }

    void Headers(QHeaderView* header) {
        const QAbstractItemModel* model = header->model();
        if (model == nullptr) return;
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const bool across = header->orientation() == Qt::Horizontal;
        for (int section = 0; section < header->count(); ++section) {
            // Hidden or zero-width sections show no text, so they can't be too narrow.
            if (header->isSectionHidden(section) || header->sectionSize(section) == 0) continue;
            const QString text = model->headerData(section, header->orientation()).toString();
            if (text.isEmpty()) continue;
            const QVariant fontData = model->headerData(section, header->orientation(), Qt::FontRole);
            // A font given by the model for this section takes precedence over the header's own,
            // for the readable size as well as for the measuring.
            const QFont font = fontData.isValid() ? fontData.value<QFont>() : header->font();
            Readable(header, text, font);
            const QVariant alignData =
                model->headerData(section, header->orientation(), Qt::TextAlignmentRole);
            int flags = int(header->defaultAlignment());
            // A model may return the alignment as Qt::Alignment or as a plain number, and the two
            // need different conversions. Without either, the header's default applies.
            if (alignData.metaType() == QMetaType::fromType<Qt::Alignment>())
                flags = int(qvariant_cast<Qt::Alignment>(alignData));
            else if (alignData.isValid())
                flags = alignData.toInt();
            // The section size is a width in a horizontal header and a height in a vertical one;
            // the other dimension is the header's own.
            const QSize cell = across ? QSize(header->sectionSize(section), header->height())
                                      : QSize(header->width(), header->sectionSize(section));
            const QRect room = QRect(QPoint(0, 0), cell).adjusted(margin, margin, -margin, -margin);
            const QRect used = QFontMetrics(font).boundingRect(room, flags, text);
            Room(header, text, used.size(), room.size(), font);
        }
    }

    // A text must not run into a button or another text beside it.
    void Overlaps() {
        for (std::size_t i = 0; i < texts_.size(); ++i) {
            const auto& [label, box] = texts_[i];
            // Only direct children of the same parent are compared, because their geometry shares
            // the coordinates of the recorded text area. The area is that of the text, so a button
            // may lie over the empty part of a label.
            for (QAbstractButton* button : label->parentWidget()->findChildren<QAbstractButton*>(
                     QString(), Qt::FindDirectChildrenOnly)) {
                if (Shown(button) && box.intersects(button->geometry()))
                    Problem(label, label->text(), "runs under " + Name(button, button->text()));
            }
            // Starting after i reports a pair of labels once and never compares a label with
            // itself.
            for (std::size_t j = i + 1; j < texts_.size(); ++j) {
                const auto& [other, otherBox] = texts_[j];
                if (other->parentWidget() == label->parentWidget() && box.intersects(otherBox))
                    Problem(label, label->text(), "runs into " + Name(other, other->text()));
            }
        }
    }

    QWidget* window_;
    QWidget* root_;
    double floor_;
    QStringList problems_;
    // Labels with plain, non-empty text and the area that text covers, in the coordinates of the
    // label's parent.
    std::vector<std::pair<QLabel*, QRect>> texts_;
};

}  // namespace

QStringList Problems(QWidget* window, QWidget* root) { return Checker(window, root).Run(); }

// ADD_FAILURE does not stop the test, so one run lists all the texts that don't fit.
void ExpectTextsFit(QWidget* window, QWidget* root) {
    for (const QString& problem : Problems(window, root)) ADD_FAILURE() << problem.toStdString();
}

}  // namespace textfit
