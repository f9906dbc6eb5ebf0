#pragma once

// What the command-line export tools share: their output, the stop after K
// files, the status rows and the errors they end with.

#include "AppError.h"
#include "Database.h"
#include "Execucao.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <exception>
#include <functional>

namespace qorva::linha {

inline void out(const QString &s) { std::fprintf(stdout, "%s\n", s.toUtf8().constData()); }
inline void err(const QString &s) { std::fprintf(stderr, "%s\n", s.toUtf8().constData()); }

// The problem, if any, then the usage line; the exit code of a wrong call.
inline int uso(const QString &problema, const QString &linhaDeUso)
{
    if (!problema.isEmpty())
        err(problema);
    err(linhaDeUso);
    return 64;
}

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
// stream and give exit code 1.
inline int executa(const std::function<int()> &corpo)
{
    try {
        return corpo();
    } catch (const db::DbError &e) {
        err(QStringLiteral("Erro na base de dados: ") + e.message());
    } catch (const AppError &e) {
        err(e.message());
    } catch (const std::exception &e) {
        err(QString::fromUtf8(e.what()));
    }
    return 1;
}

} // namespace qorva::linha
