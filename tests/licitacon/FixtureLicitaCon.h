#pragma once

#include "BaseDados.h"
#include "PastaDaSuite.h"
#include "TdmLicitacon.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// What the LicitaCon generator tests share: the suite database, a data module
// over it writing into scratch folders, and a run for one entity.
namespace qorva::test {

class FixtureLicitaCon : public ::testing::Test {
protected:
    using PedidoLicitaCon = licitacon::PedidoLicitaCon;

    // Runs each statement on the 2024 suite database.
    void executaSql(const QStringList &sql)
    {
        for (const QString &s : sql)
            suite.executa(2024, s);
    }

    // The data module over the suite database, its settings file in a scratch folder.
    void criaModulo()
    {
        dm = std::make_unique<Tdm>();
        lic = std::make_unique<licitacon::TdmLicitacon>(*dm, nullptr, erros.path());
        lic->arquivoConfiguracao = config.path() + QStringLiteral("/QORVAPARAM.ini");
    }
    // The same with "today" fixed at 02/04/2024, just after the runs' end date.
    void criaModuloHoje()
    {
        criaModulo();
        lic->hoje = [] { return QDate(2024, 4, 2); };
    }

    // A run for one entity up to fim, written into saida.
    PedidoLicitaCon pedido(const QString &fim = QStringLiteral("31/03/2024"),
                           const QString &empresa = QStringLiteral("1")) const
    {
        PedidoLicitaCon p;
        p.gerarPor = exportacao::TipoEscopo::Entidade;
        p.codigo = empresa.toInt();
        p.fim = QDate::fromString(fim, QStringLiteral("dd/MM/yyyy"));
        p.pasta = saida.path();
        return p;
    }
    // The same with LicAno 2024.
    PedidoLicitaCon pedido2024() const
    {
        PedidoLicitaCon p = pedido();
        p.parametros.LicAno = QStringLiteral("2024");
        return p;
    }

    // The request passes the checks before a run; its context is kept for contexto().
    void valida(const PedidoLicitaCon &p)
    {
        ultimoContexto.reset();
        auto v = lic->valida(p);
        ASSERT_TRUE(v.contexto) << v.mErro.join('\n').toStdString();
        ultimoContexto.emplace(*v.contexto);
    }
    // The context of the last accepted request.
    const licitacon::ContextoLicitaCon &contexto() const { return *ultimoContexto; }
    // Checks the request and runs the files of registro.
    void executa(const PedidoLicitaCon &p)
    {
        valida(p);
        if (ultimoContexto)
            lic->GERA_LICITACON(*ultimoContexto, registro);
    }

    // An output file's bytes.
    QByteArray conteudo(const QString &arquivo)
    {
        QFile f(saida.path() + QLatin1Char('/') + arquivo);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
        return f.readAll();
    }
    // A file's lines; the last one must end in CRLF.
    static QStringList separa(const QByteArray &bytes)
    {
        QStringList l = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
        EXPECT_EQ(l.takeLast(), QString());
        return l;
    }
    QStringList linhas(const QString &arquivo) { return separa(conteudo(arquivo)); }

    PastaDaSuite suite;
    QTemporaryDir saida, erros, config;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<licitacon::TdmLicitacon> lic;
    licitacon::RegistroGeradoresLicitaCon registro;
    std::optional<licitacon::ContextoLicitaCon> ultimoContexto;
};

} // namespace qorva::test
