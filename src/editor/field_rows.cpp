// The editor's field rows: one caption label and one box per column
// definition, the 选择 button beside brand, category and model boxes, and the
// label click that stores a new box height.
#include "app/app_state.h"
#include "app/commands.h"
#include "data/definitions.h"
#include "data/routines.h"
#include "editor/record_editor_window.h"
#include "platform/text.h"

namespace {

// The record column of a field row, looked up by the definition ID in the
// label's tag at the moment it is needed.
QString columnOfDefinition(const QString& definitionId) {
    AppState& s = appState();
    return queryOneValue(s.db(), QStringLiteral("dylm"), QStringLiteral("LM"),
                         BoundCondition(QStringLiteral("ID = ?"), {definitionId}));
}

// pickCatalogName gives these three columns their picker kinds, with XH as its final case, so a
// column added here needs a case of its own there.
bool takesPickButton(const QString& column) {
    return column == QStringLiteral("PP") || column == QStringLiteral("LB") || column == QStringLiteral("XH");
}

}  // namespace

// fieldLabels and fieldEditors grow in step, so index i names the label and the box of one row;
// placePickButton, pickCatalogName and readRecord rely on it. If the definitions cannot be loaded,
// both lists stay empty and the panel is not sized.
void RecordEditorWindow::buildFieldEditors(const QString& libraryId) {
    AppState& s = appState();
    s.fieldLabels.clear();
    s.fieldEditors.clear();

    const auto definitions = loadColumnDefinitions(s.db(), definition_condition::editorFields(libraryId));
    if (!definitions) {
        reportDatabaseError(s.db(), QStringLiteral("dylm"));
        return;
    }
    double y = 0;
    int n = 0;
    for (const ColumnDefinition& d : *definitions) {
        ++n;
        ClickableLabel* label = labelTemplate_->clone(外形框_活动, QStringLiteral("标签_字段%1").arg(n));
        label->setText(d.caption + QStringLiteral("："));
        control::setTag(label, QString::number(d.id));
        s.fieldLabels << label;
        // With labels 22 high, the first row is at 22 and the second at 22 + 22 + 5 = 49.
        y = n == 1 ? label->height() : y + label->height() + 5;
        control::move(label, 12, text::truncate(y));

        TextBox* box = boxTemplate_->clone(外形框_活动, QStringLiteral("编辑框_字段%1").arg(n));
        s.fieldEditors << box;
        const double h = text::toNumber(d.boxHeight);
        const int left = label->x() + label->width();
        // The box starts at 12 + label width and so ends 2 pixels beyond the panel: at 570 for the
        // design width of 568. The pick button goes there and fits once layOutRecordEditor has
        // widened the panel.
        const int width = 外形框_活动->width() - label->width() - 10;
        if (h - 20 > text::kTolerance) {
            box->setMultiLine(true);
            box->setScrollBars(TextBox::Vertical);
            control::move(box, left, label->y(), width, text::truncate(h));
            // y moves to where a label would end level with the bottom of the tall box. A box of
            // height 100 at 49 gives 127, so the next row is at 127 + 22 + 5 = 154, 5 below the
            // box.
            y = text::truncate(y + h - label->height());
        } else {
            control::move(box, left, label->y(), width);
        }
    }
    // y is one row height above the end of the last row, so twice the box height leaves one spare
    // row below it.
    control::move(外形框_活动, std::nullopt, std::nullopt, std::nullopt, text::truncate(y + 2.0 * 编辑框1->height()));
    多功能条2->setMaximum(外形框_活动->height() - 外形框_底->height());
    // A page of the bar is what the frame shows.
    多功能条2->setPageStep(外形框_底->height());
    // Qt stacks new siblings on top, so the boxes cloned above would cover the button.
    超级按钮_选择->raise();
}

void RecordEditorWindow::placePickButton(QWidget* source) {
    AppState& s = appState();
    int i = -1;
    for (int k = 0; k < s.fieldEditors.size(); ++k)
        if (s.fieldEditors[k] == source) {
            i = k;
            break;
        }
    if (i < 0 || i >= s.fieldLabels.size()) return;
    QWidget* box = s.fieldEditors[i];
    control::move(超级按钮_选择, box->x() + box->width(), box->y());
    const QString definitionId = control::tag(s.fieldLabels[i]);
    if (takesPickButton(columnOfDefinition(definitionId))) {
        超级按钮_选择->setCaption(QStringLiteral("选择"));
        control::setTag(超级按钮_选择, definitionId);
        超级按钮_选择->show();
        超级按钮_选择->raise();
    } else {
        超级按钮_选择->hide();
        control::setTag(超级按钮_选择, QString());
    }
}

void RecordEditorWindow::pickCatalogName() {
    const QString definitionId = control::tag(超级按钮_选择);
    if (definitionId.isEmpty()) return;
    const QString column = columnOfDefinition(definitionId);
    const QString kind = column == QStringLiteral("PP")   ? QStringLiteral("1001")
                         : column == QStringLiteral("LB") ? QStringLiteral("1002")
                                                          : QStringLiteral("1003");
    AppState& s = appState();
    // Emptied first, so that a name left from an earlier pick is not taken for this one when the
    // picker is cancelled or cannot run.
    s.pickedName = QString();
    if (!commands::run(Command::CatalogPicker, kind))
        dialog::messageBox(QStringLiteral("电器分类选择窗口暂不能使用，请直接输入。"), dialog::Buttons::Ok);
    if (s.pickedName.isEmpty()) return;
    for (int i = 0; i < s.fieldLabels.size() && i < s.fieldEditors.size(); ++i) {
        if (control::tag(s.fieldLabels[i]) != definitionId) continue;
        if (auto* box = qobject_cast<TextBox*>(s.fieldEditors[i].data())) box->setText(s.pickedName);
        break;
    }
}

void RecordEditorWindow::setFieldBoxHeight(QWidget* source) {
    const QString definitionId = control::tag(source);
    if (!text::greaterThanZero(text::toNumber(definitionId))) return;
    QString height;
    if (!dialog::inputBox(QStringLiteral("设置"), QStringLiteral("设置高度"), QString(), height)) return;
    AppState& s = appState();
    // Rows on screen keep their height until buildFieldEditors runs for a newly opened editor.
    if (s.db().execute(QStringLiteral("update dylm set DYXS = ? where ID = ?"), {height, definitionId}))
        dialog::messageBox(QStringLiteral("下次打开设置生效！"), dialog::Buttons::OkInformation);
    else
        reportDatabaseError(s.db(), QStringLiteral("dylm"));
}
