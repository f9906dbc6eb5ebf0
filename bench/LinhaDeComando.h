#pragma once

// What the command-line tools share: their output, values as they are
// written, the stop after K files, the status rows and the errors they
// end with.

#include "AppError.h"
#include "Database.h"
#include "Execucao.h"
#include "TrataErro.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <exception>
#include <functional>
#include <map>
#include <variant>

namespace qorva::linha {

inline void out(const QString &s) { std::fprintf(stdout, "%s\n", s.toUtf8().constData()); }
inline void err(const QString &s) { std::fprintf(stderr, "%s\n", s.toUtf8().constData()); }

// A bound value or a cell as it is written: text quoted whole, null as NULL.
inline QString mostra(const db::Value &v)
{
    if (std::holds_alternative<db::Null>(v))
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

// Asks for a stop once K files are complete.
class ParaDepois : public exportacao::ObservadorExportacao {
public:
    ParaDepois(std::function<void()> parar, int k) : parar_(std::move(parar)), k_(k) {}
    void linhaStatus(int, const exportacao::LinhaStatus &l) override
    {
        if (l.estado != exportacao::EstadoArquivo::Preenchendo && ++concluidos_ == k_)
            parar_();
    }

private:
    std::function<void()> parar_;
    int k_;
    int concluidos_ = 0;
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

// Runs the tool's body; database, program and other errors go to the error
// stream and give exit code 1. A database error is told as the program's
// handler tells it; a fatal one was told already.
inline int executa(const std::function<int()> &corpo)
{
    try {
        return corpo();
    } catch (const db::DbError &) {
        err(textoDoErro(std::current_exception()));
    } catch (const FatalError &) {
    } catch (const AppError &e) {
        err(e.message());
    } catch (const std::exception &e) {
        err(QString::fromUtf8(e.what()));
    }
    return 1;
}

} // namespace qorva::linha
