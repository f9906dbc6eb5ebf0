/*
 * Switches a window between browsing and editing by walking its child widgets and setting each one
 * by its kind, tag, name and data binding. Those marks are dynamic properties on the widgets, so
 * they must be set before the switch that is to respect them. When the window sits in an MDI area,
 * the main window's menus and tool buttons are switched too, the opposite way: usable while
 * browsing, locked during an edit.
 */
#include "EstadoCampos.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QSet>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>

namespace qorva {

namespace {

enum class Estado { Consulta, Edicao };

// bool: a main-window button that the edit state disabled.
constexpr char kLockedByEditProperty[] = "travadoPelaEdicao";

// Qt gives its own helper widgets names starting with "qt_", so the window's controls must not use
// that prefix.
bool isInternalName(const QObject *o)
{
    return o->objectName().startsWith(QLatin1String("qt_"));
}

// Qt's own widgets that only hold a window's controls: the page stack of a
// tab widget and the viewport of a scroll area. Controls on a tab page or in
// a scroll area are the window's own.
bool isInternalContainer(const QWidget *p)
{
    if (qobject_cast<const QStackedWidget *>(p))
        return true;
    return p->objectName() == QLatin1String("qt_scrollarea_viewport") &&
           qobject_cast<const QScrollArea *>(p->parentWidget());
}

// Line edits inside combo boxes, scroll bars of memos, tab-bar arrows and the
// like belong to their control, not to the window.
bool isPartOfOtherControl(const QWidget *w, const QWidget *janela)
{
    if (isInternalName(w))
        return true;
    // Climbs from the control to janela; one owning control on the way is enough to leave w alone.
    // A line edit on a tab page passes, as the page stack counts as a container, while one inside
    // a spin box is skipped.
    for (const QWidget *p = w->parentWidget(); p && p != janela; p = p->parentWidget()) {
        if (p->isWindow() || (isInternalName(p) && !isInternalContainer(p)) || qobject_cast<const QComboBox *>(p)
            || qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QTextEdit *>(p)
            || qobject_cast<const QPlainTextEdit *>(p) || qobject_cast<const QAbstractItemView *>(p)
            || qobject_cast<const QTabBar *>(p) || qobject_cast<const QCalendarWidget *>(p)
            || qobject_cast<const QLineEdit *>(p) || qobject_cast<const QAbstractButton *>(p)
            || qobject_cast<const QScrollBar *>(p))
            return true;
    }
    return false;
}

bool isDataAware(const QObject *o)
{
    return o->property(kPropriedadeLigadoADados).toBool();
}

void setBackground(QWidget *w, bool grey)
{
    // The normal colour is read from the application's palette for this widget, not from the
    // widget itself, which may still be grey from the last switch.
    QPalette p = w->palette();
    p.setColor(QPalette::Base, grey ? kCorCampoInativo : QApplication::palette(w).color(QPalette::Base));
    w->setPalette(p);
}

void setComboReadOnly(QComboBox *c, bool readOnly)
{
    // The property is set for each combo, because one that is not editable has no line edit to
    // carry the read-only state.
    c->setProperty(kPropriedadeSomenteLeitura, readOnly);
    if (QLineEdit *e = c->lineEdit())
        e->setReadOnly(readOnly);
}

void applyText(QWidget *w, Estado st, bool clear)
{
    const bool edit = st == Estado::Edicao;
    w->setEnabled(edit);
    setBackground(w, !edit);
    // Clearing does not depend on the state: fields without data binding are emptied on entering
    // an edit and again on leaving it.
    if (!clear)
        return;
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->clear();
    else if (auto *t = qobject_cast<QPlainTextEdit *>(w))
        t->clear();
    else if (auto *t = qobject_cast<QTextEdit *>(w))
        t->clear();
}

void applyCombo(QComboBox *c, Estado st)
{
    const int tag = tagDe(c);
    const bool edit = st == Estado::Edicao;
    // A data-bound combo is read-only while browsing, but with tag 66 it stays enabled and keeps
    // its normal colour. In an edit the tag makes no difference here.
    if (isDataAware(c)) {
        if (edit) {
            c->setEnabled(true);
            setComboReadOnly(c, false);
            setBackground(c, false);
        } else {
            setComboReadOnly(c, true);
            c->setEnabled(tag == 66);
            setBackground(c, tag != 66);
        }
        return;
    }
    // Tag 99 leaves an unbound combo exactly as the window set it.
    if (tag == 99)
        return;
    // Tag 66 marks a combo that is used only while browsing (a filter).
    const bool enabled = (tag == 66) ? !edit : edit;
    c->setEnabled(enabled);
    setBackground(c, !enabled);
}

bool nameIn(const QString &upperName, std::initializer_list<const char *> names)
{
    for (const char *n : names) {
        if (upperName == QLatin1String(n))
            return true;
    }
    return false;
}

// Sets a push button by its kind first, since the same name or tag can mean different things in
// each kind. Bitmap and framed buttons match names without regard to case.
void applyButton(QPushButton *b, Estado st)
{
    const bool edit = st == Estado::Edicao;
    const int tag = tagDe(b);
    const QString name = b->objectName();
    const QString upper = name.toUpper();
    switch (tipoDeBotao(b)) {
    case TipoBotao::ComImagem:
        // This name stays usable in both states, unlike BTNCANCELAR, which works only during an
        // edit.
        if (upper == QLatin1String("BTNCANCEL"))
            b->setEnabled(true);
        else if (nameIn(upper, {"BTNOK", "BTNCANCELAR", "BTNPASTA", "BTNPASTA1", "BTNPASTA2", "BTNPASTA3"}))
            b->setEnabled(edit);
        else
            b->setEnabled(!edit);
        return;
    case TipoBotao::Emoldurado:
        // Browsing looks at the tag alone; an edit looks at the name first. A listed button with
        // tag 0 is enabled in both states, and with tag 2 only while browsing. An unlisted one
        // with tag 0 works only while browsing, with tag 2 or 3 in both states, and with tag 66
        // only during an edit.
        if (!edit) {
            b->setEnabled(tag != 66 && tag != 55);
        } else if (nameIn(upper, {"BTNOK", "BTAUX", "BTNCANCEL", "BTNPESQ1", "BTNPESQ2", "BTNPESQ3", "BTNPESQ4",
                                  "BTNPESQ5", "BTNPESQ6", "BTNPESQ7", "BTNENTIDADE", "SPGRUPO"})) {
            b->setEnabled(tag != 2);
        } else {
            b->setEnabled(tag == 2 || tag == 3 || tag == 66);
        }
        return;
    case TipoBotao::Simples:
        // These two names are compared exactly, as the windows spell them.
        if (name == QLatin1String("btnOK") || name == QLatin1String("btncancelar"))
            b->setEnabled(edit);
        else
            b->setEnabled(!edit);
        return;
    }
}

// The first matching kind decides. Widgets of other kinds, such as labels and spin boxes, keep
// their state.
void applyControl(QWidget *w, Estado st)
{
    const bool edit = st == Estado::Edicao;
    if (qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w)) {
        // Bound fields keep their text, which belongs to the data; the others are cleared.
        applyText(w, st, !isDataAware(w));
    } else if (auto *c = qobject_cast<QComboBox *>(w)) {
        applyCombo(c, st);
    } else if (auto *cb = qobject_cast<QCheckBox *>(w)) {
        cb->setEnabled(edit);
    } else if (auto *tb = qobject_cast<QToolButton *>(w)) {
        // Tool buttons are only ever enabled here, so one without tag 99 keeps its state when
        // browsing returns.
        if (edit || tagDe(tb) == 99)
            tb->setEnabled(true);
    } else if (auto *pb = qobject_cast<QPushButton *>(w)) {
        applyButton(pb, st);
    }
}

QMdiArea *mdiAreaOf(QWidget *janela)
{
    // The search starts at janela itself, so both a subwindow and a widget placed in one are
    // found. Null means the window is not in an MDI area.
    for (QWidget *p = janela; p; p = p->parentWidget()) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(p))
            return sub->mdiArea();
    }
    return nullptr;
}

bool isInside(const QObject *o, const QObject *container)
{
    // An object counts as inside itself.
    for (; o; o = o->parent()) {
        if (o == container)
            return true;
    }
    return false;
}

// Menus and tool buttons of the main window, not those of its child windows.
void applyMainWindow(QMdiArea *area, Estado st)
{
    QWidget *main = area->window();
    const bool enabled = st == Estado::Consulta;
    // A set, because the same action can hang in several menus.
    QSet<QAction *> items;
    for (QMenuBar *bar : main->findChildren<QMenuBar *>()) {
        if (!isInside(bar, area))
            for (QAction *a : bar->actions())
                items.insert(a);
    }
    for (QMenu *menu : main->findChildren<QMenu *>()) {
        if (!isInside(menu, area))
            for (QAction *a : menu->actions())
                items.insert(a);
    }
    // Items carry no mark of their earlier state: going back to browsing enables each one that is
    // not a separator.
    for (QAction *a : std::as_const(items)) {
        if (!a->isSeparator())
            a->setEnabled(enabled);
    }
    // The buttons come back as they were: one whose window is not built yet
    // stays disabled after the edit.
    for (QToolButton *b : main->findChildren<QToolButton *>()) {
        if (isInside(b, area) || isInternalName(b))
            continue;
        // Only a button enabled at this moment is marked. A second call during the same edit finds
        // it disabled and leaves the mark, so the return to browsing still restores it.
        if (!enabled && b->isEnabled()) {
            b->setProperty(kLockedByEditProperty, true);
            b->setEnabled(false);
        } else if (enabled && b->property(kLockedByEditProperty).toBool()) {
            b->setProperty(kLockedByEditProperty, QVariant());
            b->setEnabled(true);
        }
    }
}

void apply(QWidget *janela, Estado st)
{
    if (!janela)
        return;
    // The search goes through all levels below janela, hence the filter; janela itself is not
    // switched.
    for (QWidget *w : janela->findChildren<QWidget *>()) {
        if (!isPartOfOtherControl(w, janela))
            applyControl(w, st);
    }
    if (QMdiArea *area = mdiAreaOf(janela))
        applyMainWindow(area, st);
}

} // namespace

int tagDe(const QObject *object)
{
    // An object without a tag reads as 0.
    return object->property(kPropriedadeTag).toInt();
}

void defineTag(QObject *object, int tag)
{
    object->setProperty(kPropriedadeTag, tag);
}

TipoBotao tipoDeBotao(const QObject *button)
{
    const QString kind = button->property(kPropriedadeTipoBotao).toString();
    if (kind == QLatin1String("bitmap"))
        return TipoBotao::ComImagem;
    if (kind == QLatin1String("framed"))
        return TipoBotao::Emoldurado;
    // A missing or unknown kind falls back to the simple button.
    return TipoBotao::Simples;
}

void defineTipoDeBotao(QObject *button, TipoBotao kind)
{
    switch (kind) {
    case TipoBotao::ComImagem:
        button->setProperty(kPropriedadeTipoBotao, QStringLiteral("bitmap"));
        break;
    case TipoBotao::Emoldurado:
        button->setProperty(kPropriedadeTipoBotao, QStringLiteral("framed"));
        break;
    case TipoBotao::Simples:
        // An invalid QVariant removes a dynamic property, and tipoDeBotao then reads the button as
        // simple again.
        button->setProperty(kPropriedadeTipoBotao, QVariant());
        break;
    }
}

void defineLigadoADados(QObject *control, bool dataAware)
{
    // Set this before the window's first switch; until then a text field counts as unbound and
    // would be cleared.
    control->setProperty(kPropriedadeLigadoADados, dataAware);
}

void DesabilitaCampos(QWidget *janela)
{
    apply(janela, Estado::Consulta);
}

void HabilitaCampos(QWidget *janela)
{
    apply(janela, Estado::Edicao);
}

} // namespace qorva
