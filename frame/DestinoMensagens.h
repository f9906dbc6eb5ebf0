#pragma once

// Every message the program shows to the user goes through one replaceable
// sink: the application installs the dialog sink at start-up, tests and
// headless runs install a recorder instead.

#include <QFlags>
#include <QString>

#include <vector>

namespace qorva {

// Values follow the platform's dialog types: 0 warning, 1 error, 2 information, 3 confirmation.
enum class TipoMensagem { Aviso = 0, Erro = 1, Informacao = 2, Confirmacao = 3, Personalizada = 4 };

enum class BotaoMensagem {
    Nenhum = 0,
    Ok = 0x01,
    Cancela = 0x02,
    Sim = 0x04,
    Nao = 0x08,
    Aborta = 0x10,
    Repete = 0x20,
    Ignora = 0x40,
    Fecha = 0x80,
};
Q_DECLARE_FLAGS(BotoesMensagem, BotaoMensagem)
Q_DECLARE_OPERATORS_FOR_FLAGS(BotoesMensagem)

struct DestinoMensagens {
    virtual ~DestinoMensagens() = default;
    // Shows the message and returns the pressed button as an int BotaoMensagem value.
    virtual int mostra(TipoMensagem kind, const QString &caption, const QString &text, BotoesMensagem buttons) = 0;
    // The same, with the button that Enter presses (a cautious default for a
    // question whose Yes changes many rows). A sink without such a notion
    // shows the message as usual.
    virtual int mostra(TipoMensagem kind, const QString &caption, const QString &text, BotoesMensagem buttons,
                     BotaoMensagem padrao)
    {
        (void)padrao;
        return mostra(kind, caption, text, buttons);
    }
};

// The sink is not owned; nullptr restores the fallback, which writes to the
// error stream and answers with the most cautious button offered.
void defineDestinoMensagens(DestinoMensagens *sink);
DestinoMensagens *destinoMensagens();

// The most cautious of the offered buttons (Cancel, No, Close, Abort, Ok, ...).
BotaoMensagem botaoCauteloso(BotoesMensagem buttons);

// Standard message dialog: the caption follows the kind. Returns the pressed button.
BotaoMensagem MostraMensagem(const QString &texto, TipoMensagem tipo,
                             BotoesMensagem botoes = BotaoMensagem::Ok);

// Records every message and answers with a chosen button (the cautious one when
// the answer is None or not offered).
class DestinoMensagensGravadas : public DestinoMensagens {
public:
    struct Entrada {
        TipoMensagem tipo;
        QString titulo;
        QString texto;
        BotoesMensagem botoes;
        BotaoMensagem padrao = BotaoMensagem::Nenhum; // the default button, when one was asked for
    };

    int mostra(TipoMensagem kind, const QString &caption, const QString &text, BotoesMensagem buttons) override;
    int mostra(TipoMensagem kind, const QString &caption, const QString &text, BotoesMensagem buttons,
             BotaoMensagem padrao) override;

    std::vector<Entrada> entradas;
    BotaoMensagem resposta = BotaoMensagem::Nenhum;
};

// Installs a sink for the lifetime of the object and restores the previous one.
class DestinoMensagensNoEscopo {
public:
    explicit DestinoMensagensNoEscopo(DestinoMensagens *sink);
    ~DestinoMensagensNoEscopo();
    DestinoMensagensNoEscopo(const DestinoMensagensNoEscopo &) = delete;
    DestinoMensagensNoEscopo &operator=(const DestinoMensagensNoEscopo &) = delete;

private:
    DestinoMensagens *previous_;
};

} // namespace qorva
