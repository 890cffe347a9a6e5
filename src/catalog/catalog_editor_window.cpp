/*
 * Edits one dqxh entry, new or existing, of the kind held in AppState. Creation runs the set-up,
 * which unlocks the tab page for that kind, fills both combos and, in modify mode, loads the
 * stored row, so tag() and AppState must be set beforehand. Typing a name rebuilds the mnemonic,
 * and typing in a search box moves the selection of the combo beside it. Saving hands the fields
 * to catalog::saveEntry and closes the window only when that succeeds. Closing, by save or cancel,
 * reloads the list window if one is loaded.
 */
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>

#include "app/app_state.h"
#include "app/widget_routines.h"
#include "catalog/catalog_data.h"
#include "catalog/catalog_windows.h"
#include "catalog/mnemonic.h"
#include "data/definitions.h"
#include "data/routines.h"
#include "platform/app_services.h"
#include "platform/dialogs.h"
#include "platform/make_control.h"

namespace {

const QString kContext = QStringLiteral("dqxh");
// The list and the picker open the editor with these same literals, and tag() is compared with
// them. A different spelling on either side would match neither mode, leaving the fields unfilled
// and the save without an insert.
const QString kAdd = QStringLiteral("新增");
const QString kModify = QStringLiteral("修改");

// While a combo's list is open for a search box, the keys typed go on into
// the box, so the user keeps typing the search text.
class TypingForwarder : public QObject {
public:
    TypingForwarder(QObject* parent, EditBox* box) : QObject(parent), box_(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!box_) return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Control characters do not count as printable, so Enter, Escape and the arrow keys
            // stay with the open list and still choose or close. Backspace and Delete produce no
            // printable text and are therefore named by key.
            const bool typing = (!key->text().isEmpty() && key->text().at(0).isPrint()) ||
                                key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete;
            if (typing) {
                // The event being filtered belongs to Qt's own delivery, so the box gets a copy.
                // sendEvent returns only after the box has handled it, which lets the copy live on
                // the stack.
                QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
                QCoreApplication::sendEvent(box_, &copy);
                // Returning true stops the list from also using the key for its own keyboard
                // search.
                return true;
            }
        } else if (event->type() == QEvent::InputMethod) {
            // Text composed in an input method, such as Chinese, arrives in this event and not as
            // a key press with text. The commit string has to be set separately, since the
            // constructor takes only the preedit text and its attributes.
            auto* input = static_cast<QInputMethodEvent*>(event);
            QInputMethodEvent copy(input->preeditString(), input->attributes());
            copy.setCommitString(input->commitString(), input->replacementStart(), input->replacementLength());
            QCoreApplication::sendEvent(box_, &copy);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // A QPointer turns null when the box is deleted, so a late event from the list falls through
    // to the default handling.
    QPointer<EditBox> box_;
};

}  // namespace

void selectMatchingComboItem(ComboBox* combo, const QString& text) {
    if (!combo) return;
    // The first match in list order wins. Every string contains the empty text, so clearing a
    // search box selects item 0.
    for (int k = 0; k < combo->count(); ++k) {
        if (combo->itemText(k).contains(text, Qt::CaseSensitive)) {
            combo->setCurrentIndex(k);
            return;
        }
    }
}

CatalogEditorWindow::CatalogEditorWindow()
    : Window(0, 0, 560, 235) {
    setCentredOverOwner(true);
    setCaption(QStringLiteral("电器资料编辑"));

    高级选择夹1 = control::make<AdvancedTabControl>(this, "高级选择夹1", {8, 8, 536, 152});
    // The order of these pages counts: setUpCatalogEditor addresses them as 0, 1 and 2. Only the
    // third gets controls of its own, because brand and category are offered for a model alone.
    高级选择夹1->addPage(QStringLiteral("品牌 信息"));
    高级选择夹1->addPage(QStringLiteral("类别 信息"));
    const int modelPage = 高级选择夹1->addPage(QStringLiteral("型号 信息"));

    标签4 = control::make<Label>(this, "标签4", {24, 56, 48, 20});
    标签4->setText(QStringLiteral("名称："));
    名称编辑框 = control::make<EditBox>(this, "名称编辑框", {64, 56, 188, 20});
    标签1 = control::make<Label>(this, "标签1", {288, 56, 48, 20});
    标签1->setText(QStringLiteral("助记符："));
    助记符编辑框 = control::make<EditBox>(this, "助记符编辑框", {336, 56, 188, 20});
    标签3 = control::make<Label>(this, "标签3", {24, 88, 48, 20});
    标签3->setText(QStringLiteral("备注："));
    备注编辑框 = control::make<EditBox>(this, "备注编辑框", {64, 88, 460, 20});

    QWidget* page = 高级选择夹1->page(modelPage);
    标签2 = control::make<Label>(page, "标签2", {16, 120, 48, 20});
    标签2->setText(QStringLiteral("品牌："));
    编辑框_品牌号 = control::make<EditBox>(page, "编辑框_品牌号", {56, 120, 72, 20});
    品牌组合框 = control::make<ComboBox>(page, "品牌组合框", {128, 120, 116, 20});
    标签7 = control::make<Label>(page, "标签7", {280, 120, 48, 20});
    标签7->setText(QStringLiteral("大  类："));
    编辑框_类别号 = control::make<EditBox>(page, "编辑框_类别号", {320, 120, 72, 20});
    类别组合框 = control::make<ComboBox>(page, "类别组合框", {392, 120, 124, 20});

    超级按钮_保存 = control::make<StyledButton>(this, "超级按钮_保存", {376, 168, 75, 28});
    超级按钮_保存->setCaption(QStringLiteral("保存"));
    超级按钮4 = control::make<StyledButton>(this, "超级按钮4", {472, 168, 75, 28});
    超级按钮4->setCaption(QStringLiteral("取消"));

    // The name, mnemonic and remark rows lie over the tab control.
    for (QWidget* w : {static_cast<QWidget*>(标签4), static_cast<QWidget*>(名称编辑框),
                       static_cast<QWidget*>(标签1), static_cast<QWidget*>(助记符编辑框),
                       static_cast<QWidget*>(标签3), static_cast<QWidget*>(备注编辑框)})
        w->raise();

    // The key presses go to the popup's view while the list is open, so the filter sits there and
    // not on the combo. The window is the filters' parent and deletes them.
    品牌组合框->view()->installEventFilter(new TypingForwarder(this, 编辑框_品牌号));
    类别组合框->view()->installEventFilter(new TypingForwarder(this, 编辑框_类别号));

    // textChanged also fires when code sets the text, so filling the name box during set-up runs
    // updateMnemonic too.
    connect(名称编辑框, &QLineEdit::textChanged, this, [this] { updateMnemonic(); });
    connect(编辑框_品牌号, &QLineEdit::textChanged, this, [this] { searchBrandItem(); });
    connect(编辑框_类别号, &QLineEdit::textChanged, this, [this] { searchCategoryItem(); });
    connect(编辑框_品牌号, &EditBox::keyPressed, this, [this](int key) { focusBrandCombo(key); });
    connect(编辑框_类别号, &EditBox::keyPressed, this, [this](int key) { focusCategoryCombo(key); });
    connect(超级按钮_保存, &QToolButton::clicked, this, [this] { saveCatalogEntry(); });
    connect(超级按钮4, &QToolButton::clicked, this, [this] { cancelCatalogEditor(); });
}

CatalogEditorWindow::~CatalogEditorWindow() = default;

void CatalogEditorWindow::onCreated() { setUpCatalogEditor(); }

void CatalogEditorWindow::onAboutToBeDestroyed() { refreshCatalogListOnClose(); }

void CatalogEditorWindow::setUpCatalogEditor() {
    AppState& state = appState();
    int page = -1;
    if (state.catalogKind == catalog_kind::kBrand) page = 0;
    else if (state.catalogKind == catalog_kind::kCategory) page = 1;
    else if (state.catalogKind == catalog_kind::kModel) page = 2;
    // A kind that is none of the three, such as the "0" the list gives when no menu item is
    // current, has no page, so the window closes before anything is loaded.
    if (page < 0) {
        destroyWindow();
        return;
    }
    高级选择夹1->setCurrentPage(page);
    // Locking the other pages ties the window to one kind; the save takes the kind from AppState
    // and not from the page shown.
    for (int p = 0; p < 高级选择夹1->pageCount(); ++p) 高级选择夹1->setPageLocked(p, p != page);

    Database& db = state.db();
    // Both combos are filled before the mode is looked at, because the modify branch searches them
    // for the stored brand and category.
    fillComboFromTable(db, *state.sharedQuery, QStringLiteral("dqxh"), 品牌组合框, QStringLiteral("MC"),
                       BoundCondition(QStringLiteral("LBBM = ? ORDER BY PX DESC "), {catalog_kind::kBrand}));
    fillComboFromTable(db, *state.sharedQuery, QStringLiteral("dqxh"), 类别组合框, QStringLiteral("MC"),
                       BoundCondition(QStringLiteral("LBBM = ? ORDER BY PX DESC "), {catalog_kind::kCategory}));

    if (tag() == kAdd) {
        品牌组合框->setCurrentIndex(-1);
        名称编辑框->clear();
        类别组合框->setCurrentIndex(-1);
        助记符编辑框->clear();
        备注编辑框->clear();
    } else if (tag() == kModify) {
        // The row must match both ID and kind. If none does, or the query fails, the fields are
        // left as they are.
        const auto items = loadCatalogItems(
            db, BoundCondition(QStringLiteral("ID = ? and LBBM = ?"), {state.catalogEntryId, state.catalogKind}));
        if (items && !items->isEmpty()) {
            const CatalogItem& item = items->first();
            品牌组合框->setCurrentIndex(品牌组合框->findItem(item.brand));
            类别组合框->setCurrentIndex(类别组合框->findItem(item.category));
            名称编辑框->setText(item.name);  // rebuilds the mnemonic ...
            助记符编辑框->setText(item.mnemonic);  // ... which the stored one replaces
            备注编辑框->setText(item.remark);
        }
    }
    // Handling pending events can run code that closes this window, hence the isLoaded() test
    // before the focus is set.
    app::processEvents();
    if (isLoaded()) 名称编辑框->setFocus();
}

// The whole mnemonic is replaced at each change of the name, including anything typed into it by
// hand, so a manual mnemonic has to be entered after the name.
void CatalogEditorWindow::updateMnemonic() { 助记符编辑框->setText(buildMnemonic(名称编辑框->text())); }

void CatalogEditorWindow::searchBrandItem() {
    // selectMatchingComboItem leaves the selection alone when nothing matches; starting from item
    // 0 makes such a search end on the first item and not on the previous hit.
    品牌组合框->setCurrentIndex(0);
    selectMatchingComboItem(品牌组合框, 编辑框_品牌号->text());
    品牌组合框->openList();  // the typing goes on into the box
}

void CatalogEditorWindow::searchCategoryItem() {
    类别组合框->setCurrentIndex(0);
    selectMatchingComboItem(类别组合框, 编辑框_类别号->text());
    类别组合框->openList();
}

// Codes other than 38 and 40 leave the focus in the search box.
void CatalogEditorWindow::focusBrandCombo(int key) {
    if (key == 38 || key == 40) 品牌组合框->setFocus();
}

void CatalogEditorWindow::focusCategoryCombo(int key) {
    if (key == 38 || key == 40) 类别组合框->setFocus();
}

void CatalogEditorWindow::saveCatalogEntry() {
    AppState& state = appState();
    Database& db = state.db();
    const QString name = 名称编辑框->text();
    // The question covers all kinds, so a model named like an existing brand asks as well. While
    // an entry is being modified, its own ID keeps it from matching itself. A failed query gives
    // nullopt and goes on to the save without asking.
    const std::optional<bool> taken = catalog::nameTaken(db, name, state.catalogEntryId);
    if (taken.value_or(false) &&
        dialog::messageBox(QStringLiteral("此记录已存在，是否继续添加"), dialog::Buttons::OkCancel) != dialog::Button::Ok)
        return;

    catalog::EntryValues values;
    // Index -1 means nothing is selected, and the field is then saved from a null QString.
    values.brand = 品牌组合框->currentIndex() >= 0 ? 品牌组合框->itemText(品牌组合框->currentIndex()) : QString();
    values.category = 类别组合框->currentIndex() >= 0 ? 类别组合框->itemText(类别组合框->currentIndex()) : QString();
    values.name = name;
    values.mnemonic = 助记符编辑框->text();
    values.remark = 备注编辑框->text();
    // Only add mode passes a kind, and that is what makes saveEntry insert a row before its
    // update.
    const std::optional<QString> insertKind =
        tag() == kAdd ? std::optional<QString>(state.catalogKind) : std::nullopt;
    // catalogEntryId goes in by reference and receives the new row's ID. After a failure it keeps
    // its old value and the window stays open with the typed fields, so pressing save again
    // repeats the same operation.
    if (catalog::saveEntry(db, insertKind, state.catalogEntryId, values) != catalog::SaveFailure::None) {
        reportDatabaseError(db, kContext);
        return;
    }
    destroyWindow();
}

void CatalogEditorWindow::cancelCatalogEditor() { destroyWindow(); }

// The editor can also be opened from the picker with no list loaded, in which case openWindow()
// gives nullptr and nothing is refreshed.
void CatalogEditorWindow::refreshCatalogListOnClose() {
    if (CatalogListWindow* list = CatalogListWindow::openWindow()) list->loadCatalogList();
}
