/*
 * Routes user messages to whichever sink is currently installed, held as a non-owning atomic
 * pointer shared by the setter, the getter and the scope guard. MostraMensagem picks a caption
 * from the kind and passes the message to that sink; with none installed, a fallback logs it and
 * answers without waiting for a user. An installed sink must outlive its installation.
 */
#include "DestinoMensagens.h"

#include <QDebug>
#include <QtGlobal>

#include <atomic>

namespace qorva {

namespace {

struct StderrSink : DestinoMensagens {
    int mostra(TipoMensagem, const QString &caption, const QString &text, BotoesMensagem buttons) override
    {
        qWarning().noquote() << caption << ":" << text;
        return static_cast<int>(botaoCauteloso(buttons));
    }
};

StderrSink fallbackSink;
// Null means no sink is installed; destinoMensagens() turns it into the fallback, so callers never
// receive null.
std::atomic<DestinoMensagens *> currentSink{nullptr};

QString captionFor(TipoMensagem kind)
{
    switch (kind) {
    case TipoMensagem::Aviso:
        return QStringLiteral("Aviso");
    case TipoMensagem::Erro:
        return QStringLiteral("Erro");
    case TipoMensagem::Informacao:
        return QStringLiteral("Informação");
    case TipoMensagem::Confirmacao:
        return QStringLiteral("Confirmação");
    case TipoMensagem::Personalizada:
        break;
    }
    return QStringLiteral("QORVA");
}

} // namespace

void defineDestinoMensagens(DestinoMensagens *sink)
{
    currentSink.store(sink);
}

DestinoMensagens *destinoMensagens()
{
    DestinoMensagens *sink = currentSink.load();
    return sink ? sink : &fallbackSink;
}

BotaoMensagem botaoCauteloso(BotoesMensagem buttons)
{
    // Order is the rule here: the first offered button wins, and Sim comes last, so Sim | Nao
    // answers Nao. An empty set falls through to Nenhum.
    static constexpr BotaoMensagem order[] = {BotaoMensagem::Cancela, BotaoMensagem::Nao,    BotaoMensagem::Fecha,
                                              BotaoMensagem::Aborta,  BotaoMensagem::Ok,    BotaoMensagem::Ignora,
                                              BotaoMensagem::Repete,  BotaoMensagem::Sim};
    for (BotaoMensagem b : order) {
        if (buttons.testFlag(b))
            return b;
    }
    return BotaoMensagem::Nenhum;
}

BotaoMensagem MostraMensagem(const QString &texto, TipoMensagem tipo, BotoesMensagem botoes)
{
    return static_cast<BotaoMensagem>(destinoMensagens()->mostra(tipo, captionFor(tipo), texto, botoes));
}

int DestinoMensagensGravadas::mostra(TipoMensagem kind, const QString &caption, const QString &text, BotoesMensagem buttons)
{
    entradas.push_back(Entrada{kind, caption, text, buttons});
    // The preset answer counts only if this message offers it, so a caller never gets a button it
    // did not ask for.
    if (resposta != BotaoMensagem::Nenhum && buttons.testFlag(resposta))
        return static_cast<int>(resposta);
    return static_cast<int>(botaoCauteloso(buttons));
}

int DestinoMensagensGravadas::mostra(TipoMensagem kind, const QString &caption, const QString &text, BotoesMensagem buttons,
                               BotaoMensagem padrao)
{
    // The four-argument overload adds the entry; back() is then that same entry, and only its
    // default button remains to be filled in.
    const int r = mostra(kind, caption, text, buttons);
    entradas.back().padrao = padrao;
    return r;
}

// exchange installs the new sink and fetches the old one in one atomic step. The old pointer may
// be null, and restoring it brings the fallback back. Nested guards must end in reverse order of
// creation, or an older sink is reinstalled too early.
DestinoMensagensNoEscopo::DestinoMensagensNoEscopo(DestinoMensagens *sink) : previous_(currentSink.exchange(sink)) {}

DestinoMensagensNoEscopo::~DestinoMensagensNoEscopo()
{
    currentSink.store(previous_);
}

} // namespace qorva
