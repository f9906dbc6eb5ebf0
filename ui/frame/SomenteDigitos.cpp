/*
 * Restricts a line edit to the digits 0 to 9 by two means that SomenteDigitos installs together. A
 * key filter looks at the text a key press or paste shortcut is about to bring in and swallows the
 * event, with a message, unless it is all digits; a validator holds the same rule for other input.
 * Both are children of the field and go with it.
 */
#include "SomenteDigitos.h"

#include "DestinoMensagens.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace qorva {

namespace {

bool soDigitos(const QString &texto)
{
    // isDigit alone also accepts digits of other scripts, such as the Arabic-Indic ones; the 0x7F
    // limit leaves 0 to 9. Empty text passes.
    for (const QChar c : texto)
        if (!c.isDigit() || c.unicode() > 0x7F)
            return false;
    return true;
}

class FiltroDigitos : public QObject {
public:
    FiltroDigitos(QLineEdit *campo, QString mensagem) : QObject(campo), mensagem_(std::move(mensagem)) {}

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        QString entrada;
        if (k->matches(QKeySequence::Paste)) {
            entrada = QApplication::clipboard()->text();
        } else if (!(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            // Control characters (backspace, tab, enter) are editing, not text.
            for (const QChar c : k->text())
                if (c.isPrint())
                    entrada += c;
        }
        // A paste is judged whole: 12a3 is refused entirely, not reduced to 123.
        if (entrada.isEmpty() || soDigitos(entrada))
            return false;
        MostraMensagem(mensagem_, TipoMensagem::Aviso);
        return true;
    }

private:
    QString mensagem_;
};

} // namespace

void SomenteDigitos(QLineEdit *campo, const QString &mensagem)
{
    // The validator covers what arrives without a key (a drop, the context
    // menu's paste); the filter tells the user.
    campo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), campo));
    campo->installEventFilter(new FiltroDigitos(campo, mensagem));
}

} // namespace qorva
