/*
 * Moves a highlight to the handled control that receives the focus and gives the previous one its
 * look back. The application's focusChanged signal drives muda, which restores first, then asks
 * trata, the skip tag and the handler before it saves the control's palette and font and changes
 * them. The saved look lives in one record shared by the program, so one instance can undo what
 * another coloured. Setters that call renova run the same step again on the current focus widget.
 */
#include "EFocusColor.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTreeView>
#include <QWidget>

namespace qorva {

const QColor TEvFocusColor::kClInfoBk(255, 255, 225);

namespace {

// One highlighted control for the whole program, whichever instance coloured it.
struct Destaque {
    QPointer<QWidget> controle;
    bool tinhaPaleta = false;
    QPalette paleta;
    bool tinhaFonte = false;
    QFont fonte;
};
Destaque g_destaque;

void restaura()
{
    Destaque &d = g_destaque;
    // The pointer turns null when the control is destroyed; then there is nothing to restore and
    // the record is just cleared.
    if (QWidget *w = d.controle.data()) {
        // A default QPalette or QFont drops the control's own setting, so it inherits again
        // instead of being frozen at the saved values.
        w->setPalette(d.tinhaPaleta ? d.paleta : QPalette());
        w->setFont(d.tinhaFonte ? d.fonte : QFont());
        w->update();
    }
    d = Destaque();
}

// The line edit inside a combo box or a spin box stands for its owner.
QWidget *controleDe(QWidget *w)
{
    if (qobject_cast<QLineEdit *>(w) && w->parentWidget()
        && (qobject_cast<QComboBox *>(w->parentWidget()) || qobject_cast<QAbstractSpinBox *>(w->parentWidget())))
        return w->parentWidget();
    return w;
}

QString semNamespace(const QString &nome)
{
    // "qorva::TEvNumEdit" has its last "::" at 5, and mid(7) leaves "TEvNumEdit".
    const qsizetype i = nome.lastIndexOf(QLatin1String("::"));
    return i < 0 ? nome : nome.mid(i + 2);
}

} // namespace

TEvFocusColor::TEvFocusColor(QWidget *owner) : QObject(owner), FFont(owner ? owner->font() : QApplication::font())
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *agora) { muda(agora); });
}

TEvFocusColor::~TEvFocusColor()
{
    restaura();
}

QWidget *TEvFocusColor::destacado()
{
    return g_destaque.controle.data();
}

bool TEvFocusColor::trata(const QWidget *w) const
{
    if (!w)
        return false;
    using F = TEvFocusControl;
    if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w))
        return FControls.contains(F::fcEdit);
    if (qobject_cast<const QPlainTextEdit *>(w))
        return FControls.contains(F::fcMemo);
    if (const auto *t = qobject_cast<const QTextEdit *>(w))
        return FControls.contains(t->acceptRichText() ? F::fcRichEdit : F::fcMemo);
    if (qobject_cast<const QComboBox *>(w))
        return FControls.contains(F::fcComboBox);
    // A tree without branches is a list with columns.
    if (const auto *t = qobject_cast<const QTreeView *>(w))
        return FControls.contains(t->rootIsDecorated() ? F::fcTreeView : F::fcListView);
    if (qobject_cast<const QListView *>(w))
        return FControls.contains(F::fcListBox);
    // Built-in kinds have returned by now, so a line edit subclass listed as special is still
    // refused while fcEdit is off.
    const QString classe = QString::fromLatin1(w->metaObject()->className());
    for (const QString &s : FSpecialControls) {
        if (s.compare(classe, Qt::CaseInsensitive) == 0 || s.compare(semNamespace(classe), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void TEvFocusColor::muda(QWidget *ativo)
{
    // Restoring comes before saving: when the same control is treated twice, the highlight would
    // otherwise be saved as its own look.
    restaura();
    ativo = ativo ? controleDe(ativo) : nullptr;
    if (!trata(ativo) || (!FChangeColor && !FChangeFont))
        return;
    // A control without the property reads as 0, which is why a FSkipTag of 0 must switch the test
    // off.
    bool change = !(FSkipTag != 0 && ativo->property("tag").toInt() == FSkipTag);
    if (change && FOnChangeControl)
        FOnChangeControl(this, ativo, change);
    if (!change)
        return;
    Destaque &d = g_destaque;
    d.controle = ativo;
    d.tinhaPaleta = ativo->testAttribute(Qt::WA_SetPalette);
    d.paleta = ativo->palette();
    d.tinhaFonte = ativo->testAttribute(Qt::WA_SetFont);
    d.fonte = ativo->font();
    if (FChangeColor) {
        QPalette p = ativo->palette();
        p.setColor(QPalette::Base, FColor);
        // A combo box may be drawn from the Button role rather than Base.
        if (qobject_cast<QComboBox *>(ativo))
            p.setColor(QPalette::Button, FColor);
        ativo->setPalette(p);
    }
    if (FChangeFont)
        ativo->setFont(FFont);
    ativo->update();
}

void TEvFocusColor::renova()
{
    muda(QApplication::focusWidget());
}

void TEvFocusColor::setChangeColor(bool v)
{
    if (v == FChangeColor)
        return;
    FChangeColor = v;
    renova();
}

void TEvFocusColor::setChangeFont(bool v)
{
    if (v == FChangeFont)
        return;
    FChangeFont = v;
    renova();
}

void TEvFocusColor::setColor(const QColor &c)
{
    if (c == FColor)
        return;
    FColor = c;
    renova();
}

void TEvFocusColor::setFont(const QFont &f)
{
    FFont = f;
    renova();
}

void TEvFocusColor::setSpecialControls(const QStringList &l)
{
    FSpecialControls = l;
    renova();
}

} // namespace qorva
