// The bimonthly movement on the large generated municipality, each against
// its floor measured in the same run:
// - this year's file (option 1) against running its statements bare (the
//   journal summed per entity and account, the chart, the entities);
// - the build of QORVA_BVMOVANT from the twelve monthly trial balances of
//   the year (written by month runs of that year) against reading the same
//   twelve files line by line and inserting the resulting rows in one
//   transaction through one prepared statement.
// Prints the best of N runs and the ratios; exits 1 when a ratio is above
// its bound (1.5 and 2).
//
// Usage: bench_bvmovant [repetitions]

#include "BaseDados.h"
#include "BaseGrande.h"
#include "ConstrucaoBVMOVANT.h"
#include "GeraPAD.h"
#include "GeradoresBVMOVANT.h"
#include "DestinoMensagens.h"
#include "Win1252.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

using namespace qorva;

namespace {

using bench::segundos;

pad::ValidacaoPAD valida(pad::ExportacaoPAD &exp, int mes, const QStringList &itens, const QString &raiz)
{
    pad::PedidoPAD p;
    p.gerarPor = exportacao::TipoEscopo::Entidade;
    p.empresa = QStringLiteral("1");
    p.mes = mes;
    p.itens = itens;
    p.raiz = raiz;
    pad::ValidacaoPAD v = exp.valida(p);
    if (v.recusado)
        throw std::runtime_error(v.mErro.join(QLatin1Char('\n')).toStdString());
    return v;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    try {
        bench::preparaBaseGrande();
        DestinoMensagensGravadas mensagens;
        DestinoMensagensNoEscopo sink(&mensagens);
        Tdm dm{Tdm::ComPortaoEsquema{}};
        QTemporaryDir saida, erros;
        pad::ExportacaoPAD exp(dm, nullptr, erros.path());
        const pad::ValidacaoPAD v = valida(exp, 12, {QStringLiteral("BVMOVANT")}, saida.path());
        const pad::ContextoPAD &ctx = v.contexto.value();
        const int ano = ctx.ano;

        // Option 1 against its statements bare.
        double melhorArquivo = 1e30, melhorConsultas = 1e30;
        for (int i = 0; i < n; ++i) {
            melhorConsultas = std::min(melhorConsultas, segundos([&] {
                                           qint64 linhas = 0;
                                           const auto conta = [&](const db::Registro &) { ++linhas; };
                                           dm.Conexao().paraCada(
                                               pad::ConsultaDiarioBimestral(pad::FiltroBVMOVANT(ctx), ano), conta);
                                           dm.Conexao().paraCada(pad::kConsultaPlanoBVMOVANT, conta);
                                           dm.Conexao().paraCada(pad::kConsultaUnidadesBVMOVANT, conta);
                                       }));
            melhorArquivo = std::min(melhorArquivo, segundos([&] {
                                         if (!pad::BVMOVANT(ctx, exp.servicos(), 1))
                                             throw std::runtime_error("BVMOVANT falhou");
                                     }));
        }

        // The twelve monthly trial balances of the year, written once.
        QStringList balancetes;
        for (int mes = 1; mes <= 12; ++mes) {
            const QString item = mes == 12 ? QStringLiteral("BVER_ENC") : QStringLiteral("BAL_VER");
            const pad::ValidacaoPAD m = valida(exp, mes, {item}, saida.path());
            exp.GERA_PAD(*m.contexto, {item});
            balancetes << m.contexto->caminho(item + QStringLiteral(".txt"));
        }
        // The builder reads them as last year's files: next year's scope and header year.
        const pad::ContextoBVMOVANT construcao{ctx.escopo, ctx.CNPJ, ano + 1, pad::PerIncorpBalVer(ano + 1)};
        std::vector<db::Valores> linhas;
        double melhorConstrucao = 1e30, melhorPiso = 1e30;
        for (int i = 0; i < n; ++i) {
            melhorConstrucao = std::min(melhorConstrucao, segundos([&] {
                                            const pad::ResultadoAnt r =
                                                pad::CriaArquivoBVMOVANT(dm.Conexao(), construcao, balancetes);
                                            if (!r.ok)
                                                throw std::runtime_error(r.mensagem.toStdString());
                                        }));
            if (linhas.empty())
                dm.Conexao().paraCada(
                    {QStringLiteral("SELECT * FROM QORVA_BVMOVANT WHERE TIPO = ? AND CODENTGRP = ?"),
                     {ctx.TipoEntidade(), qint64(ctx.CodGrpEnt())}},
                    [&](const db::Registro &r) {
                        db::Valores p;
                        for (int c = 0; c < r.colunas(); ++c)
                            p.push_back(r.valor(c));
                        linhas.push_back(std::move(p));
                    });
            melhorPiso = std::min(melhorPiso, segundos([&] {
                                      qint64 lidas = 0;
                                      for (const QString &b : balancetes) {
                                          QFile f(b);
                                          if (!f.open(QIODevice::ReadOnly))
                                              throw std::runtime_error("não abre " + b.toStdString());
                                          // Each line as text, as any reader of the file takes it.
                                          while (!f.atEnd())
                                              lidas += deWin1252(f.readLine()).size();
                                      }
                                      db::Transacao tx(dm.Conexao());
                                      dm.Conexao().executa(
                                          {QStringLiteral("DELETE FROM QORVA_BVMOVANT WHERE TIPO = ? AND CODENTGRP = ?"),
                                           {ctx.TipoEntidade(), qint64(ctx.CodGrpEnt())}});
                                      db::Comando insere(
                                          dm.Conexao(),
                                          QStringLiteral("INSERT INTO QORVA_BVMOVANT (CODRECEITA, CODORGAO, "
                                                         "MOVDEBPRIBIM, MOVCREPRIBIM, MOVDEBSEGBIM, MOVCRESEGBIM, "
                                                         "MOVDEBTERBIM, MOVCRETERBIM, MOVDEBQUABIM, MOVCREQUABIM, "
                                                         "MOVDEBQUIBIM, MOVCREQUIBIM, MOVDEBSEXBIM, MOVCRESEXBIM, "
                                                         "TIPO, CODENTGRP) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                                         "?, ?, ?, ?, ?)"));
                                      for (const db::Valores &p : linhas)
                                          insere.executa(p);
                                      tx.confirma();
                                      (void)lidas;
                                  }));
        }

        const double r1 = melhorArquivo / melhorConsultas, r2 = melhorConstrucao / melhorPiso;
        std::printf("BVMOVANT_%d.TXT      %8.3f s   as consultas: %8.3f s   razão %.2f (limite 1.5)\n", ano,
                    melhorArquivo, melhorConsultas, r1);
        std::printf("construção (12 arq.) %8.3f s   leitura e inserção: %8.3f s   razão %.2f (limite 2)  %zu linhas\n",
                    melhorConstrucao, melhorPiso, r2, linhas.size());
        return r1 <= 1.5 && r2 <= 2.0 ? 0 : 1;
    } catch (const db::ErroBanco &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.mensagem()));
    } catch (const ErroAplicacao &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.mensagem()));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 1;
}
