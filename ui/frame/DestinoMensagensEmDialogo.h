#pragma once

#include "DestinoMensagens.h"

class QFont;
class QMessageBox;
class QString;

namespace qorva {

// Shows messages in the standard message box of the toolkit, over the active window.
class DestinoMensagensEmDialogo : public DestinoMensagens {
public:
    int mostra(TipoMensagem kind, const QString &caption, const QString &text, BotoesMensagem buttons) override;
    int mostra(TipoMensagem kind, const QString &caption, const QString &text, BotoesMensagem buttons,
             BotaoMensagem padrao) override;
};

// The width a window manager's title bar needs to show titulo whole: the
// title, with the program's name the window system puts after it, in the
// bold face title bars use, beside the window's icon and its buttons.
int LarguraTitulo(const QString &titulo, const QFont &fonte);

// Gives a message box at least the width its title needs: the box sizes
// itself to its text, and a short question under a long title would show the
// title cut.
void TituloInteiro(QMessageBox &box);

// Makes a process-wide dialog sink the current one; called once at start-up.
void instalaDestinoMensagensEmDialogo();

} // namespace qorva
