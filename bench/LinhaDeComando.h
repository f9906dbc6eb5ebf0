#pragma once

// What the command-line tools share: their start (the suite they open, no
// screen for those that print), their output, values as they are written,
// the stop after K files, the status rows and the errors they end with.

#include "ErroAplicacao.h"
#include "Banco.h"
#include "BaseDados.h"
#include "Configuracao.h"
#include "Encerramento.h"
#include "Execucao.h"
#include "DestinoMensagens.h"
#include "TrataErro.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <QThread>

#include <cstdio>
#include <exception>
#include <functional>
#include <map>
#include <variant>

namespace qorva::linha {

// The suite of folder `home` (its KVOL.INI and databases) as the program
// opens it: the program folder is `home`, and the year's database opens
// behind the schema gate. Called inside executa, which tells why it did not.
inline Tdm abreSuite(const QString &home)
{
    definePastaDoPrograma(QDir(home).absolutePath());
    return Tdm{Tdm::ComPortaoEsquema{}};
}

// A tool that prints measures its fonts with the platform's; no screen is
// needed for that. Before the application object is made.
inline void semTela()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

inline void out(const QString &s) { std::fprintf(stdout, "%s\n", s.toUtf8().constData()); }
inline void err(const QString &s) { std::fprintf(stderr, "%s\n", s.toUtf8().constData()); }

// A bound value or a cell as it is written: text quoted whole, null as NULL.
inline QString mostra(const db::Valor &v)
{
    if (std::holds_alternative<db::Nulo>(v))
        return QStringLiteral("NULL");
    if (const auto *s = std::get_if<QString>(&v))
        return QLatin1Char('\'') + *s + QLatin1Char('\'');
    if (const auto *b = std::get_if<QByteArray>(&v))
        return QStringLiteral("<%1 bytes>").arg(b->size());
    return db::textoDe(v);
}

// The problem, if any, then the usage line; the exit code of a wrong call.
inline int uso(const QString &problema, const QString &linhaDeUso)
{
    if (!problema.isEmpty())
        err(problema);
    err(linhaDeUso);
    return 64;
}

// The tool's options: "--name value" into a text or a number, "--name" alone
// into a switch. le() answers the problem of a wrong call, empty when none.
class Opcoes {
public:
    Opcoes &texto(const QString &nome, QString *destino) { return poe(nome, destino); }
    Opcoes &numero(const QString &nome, int *destino) { return poe(nome, destino); }
    Opcoes &chave(const QString &nome, bool *destino) { return poe(nome, destino); }

    QString le(const QStringList &args) const
    {
        for (int i = 0; i < args.size(); ++i) {
            const auto d = destinos_.find(args[i]);
            if (d == destinos_.end())
                return QStringLiteral("Opção desconhecida: %1").arg(args[i]);
            if (auto *chave = std::get_if<bool *>(&d->second)) {
                **chave = true;
                continue;
            }
            const QString valor = i + 1 < args.size() ? args[++i] : QString();
            if (auto *texto = std::get_if<QString *>(&d->second))
                **texto = valor;
            else
                *std::get<int *>(d->second) = valor.toInt();
        }
        return {};
    }

private:
    using Destino = std::variant<QString *, int *, bool *>;
    Opcoes &poe(const QString &nome, Destino d)
    {
        destinos_[nome] = d;
        return *this;
    }
    std::map<QString, Destino> destinos_;
};

// Asks for a stop once K files are complete. For the tests of the way out,
// also: once the file named esperaEm has been created, prints its name and
// waits (a minute at most) for a request to end the process, so that the
// request finds that file unfinished.
class ParaDepois : public exportacao::ObservadorExportacao {
public:
    ParaDepois(std::function<void()> parar, int k, QString esperaEm = {})
        : parar_(std::move(parar)), k_(k), esperaEm_(std::move(esperaEm))
    {
    }
    void linhaStatus(int, const exportacao::LinhaStatus &l) override
    {
        if (l.estado == exportacao::EstadoArquivo::Preenchendo)
            armado_ = !esperaEm_.isEmpty() && l.arquivo.compare(esperaEm_, Qt::CaseInsensitive) == 0;
        else if (++concluidos_ == k_)
            parar_();
    }
    // The caption comes once the file exists.
    void legenda(const QString &texto) override
    {
        if (!armado_ || texto.isEmpty())
            return;
        armado_ = false;
        out(esperaEm_);
        std::fflush(stdout);
        for (int i = 0; i < 6000 && !encerramento::pedido(); ++i)
            QThread::msleep(10);
    }

private:
    std::function<void()> parar_;
    int k_;
    QString esperaEm_;
    int concluidos_ = 0;
    bool armado_ = false;
};

// One line per status row (state, file, lines, size, tab-separated), then
// the outcome.
inline void imprimeStatus(const std::vector<exportacao::LinhaStatus> &status, const QString &mensagem)
{
    for (const auto &l : status)
        out(QStringList{exportacao::codigoEstado(l.estado), l.arquivo,
                        l.detalhada ? QString::number(l.linhas) : QString(), l.tamanho}
                .join(QLatin1Char('\t')));
    out(mensagem);
}

// While it lives, the request to end the process (SIGTERM, SIGINT, SIGHUP,
// taken by encerramento::instala() at the start of main) interrupts the
// run: its unfinished file goes and the tool ends with the reason.
class InterrompeAoPedido {
public:
    explicit InterrompeAoPedido(exportacao::Execucao &run)
    {
        encerramento::aoPedido([&run] { run.Interromper(); });
    }
    ~InterrompeAoPedido() { encerramento::aoPedido({}); }
    InterrompeAoPedido(const InterrompeAoPedido &) = delete;
    InterrompeAoPedido &operator=(const InterrompeAoPedido &) = delete;
};

// The messages the engines show go on to the error stream, as without a
// window; one that tells of an error makes the tool's run a failure.
class MensagensDaFerramenta : public DestinoMensagens {
public:
    int mostra(TipoMensagem kind, const QString &caption, const QString &text, BotoesMensagem buttons) override
    {
        houveErro = houveErro || kind == TipoMensagem::Erro;
        return anterior_->mostra(kind, caption, text, buttons);
    }
    int mostra(TipoMensagem kind, const QString &caption, const QString &text, BotoesMensagem buttons,
             BotaoMensagem padrao) override
    {
        houveErro = houveErro || kind == TipoMensagem::Erro;
        return anterior_->mostra(kind, caption, text, buttons, padrao);
    }
    bool houveErro = false;

private:
    DestinoMensagens *anterior_ = destinoMensagens();
};

// Runs the tool's body; database, program and other errors go to the error
// stream and give exit code 1, and so does an error message shown by an
// engine on the way (the body's own code otherwise). A database error is
// told as the program's handler tells it; a fatal one was told already.
inline int executa(const std::function<int()> &corpo)
{
    MensagensDaFerramenta mensagens;
    DestinoMensagensNoEscopo sink(&mensagens);
    try {
        const int codigo = corpo();
        return codigo == 0 && mensagens.houveErro ? 1 : codigo;
    } catch (const db::ErroBanco &) {
        err(textoDoErro(std::current_exception()));
    } catch (const ErroFatal &) {
    } catch (const ErroAplicacao &e) {
        err(e.mensagem());
    } catch (const std::exception &e) {
        err(QString::fromUtf8(e.what()));
    }
    return 1;
}

} // namespace qorva::linha
