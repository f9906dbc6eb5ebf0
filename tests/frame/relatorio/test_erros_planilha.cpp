// The spreadsheet library's errors reach the user in Portuguese, with the
// file they concern; its own texts are English.
#include "RelatorioTeste.h"

#include "ArquivoSaida.h"
#include "ErrosPlanilha.h"
#include "Montagem.h"
#include "Saidas.h"

#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <gtest/gtest.h>

using namespace qorva;
using namespace qorva::relatorio;
using namespace qorva::teste;

// The codes tried come from the library's own enumeration, LXW_NO_ERROR and LXW_MAX_ERRNO being
// its ends. Success is checked apart because it must give an empty reason, while an error must
// never do so.
TEST(ErrosPlanilha, EveryLibraryErrorHasAPortugueseReason)
{
    EXPECT_TRUE(motivoPlanilha(LXW_NO_ERROR).isEmpty());
    for (int e = LXW_NO_ERROR + 1; e < LXW_MAX_ERRNO; ++e) {
        // The English text is only the trace label: a failure inside the loop then names the
        // library error it belongs to.
        const QString ingles = QString::fromUtf8(lxw_strerror(static_cast<lxw_error>(e)));
        const QString motivo = motivoPlanilha(e);
        SCOPED_TRACE(ingles.toStdString());
        EXPECT_FALSE(motivo.isEmpty());
        // The search is case-sensitive and by fragment, so the Portuguese word "erro" passes while
        // "error" is caught.
        for (const char *palavra : {"Usually", "ZIP_", "Zip", "error", "Error", "failed", "exceeds", "Couldn't"})
            EXPECT_FALSE(motivo.contains(QLatin1String(palavra))) << motivo.toStdString();
    }
    // An unknown code still says whose it is.
    EXPECT_EQ(motivoPlanilha(999), QStringLiteral("Falha da biblioteca de planilhas (código 999)."));
}

TEST(ErrosPlanilha, TheFileErrorsSayWhatToCheck)
{
    // Whole sentences are compared, so a change of wording in motivoPlanilha has to be made here
    // as well.
    const struct {
        int erro;
        QString esperado;
    } casos[] = {
        {LXW_ERROR_CREATING_XLSX_FILE,
         QStringLiteral("O arquivo não pôde ser criado: verifique se a pasta existe, se há permissão de gravação "
                        "nela e se o arquivo não está aberto em outro programa.")},
        {LXW_ERROR_ZIP_FILE_OPERATION,
         QStringLiteral("O sistema recusou a gravação do arquivo: verifique o espaço livre em disco e a permissão de "
                        "gravação na pasta.")},
        {LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED,
         QStringLiteral("Um texto passa do limite de 32.767 caracteres de uma célula.")},
    };
    for (const auto &c : casos)
        EXPECT_EQ(motivoPlanilha(c.erro), c.esperado) << c.erro;
}

// Whichever step refuses it, a spreadsheet that cannot be written names the
// file and gives no English text of the library.
TEST(ErrosPlanilha, ASpreadsheetThatCannotBeWrittenNamesTheFileWithoutTheLibrarysText)
{
    // Only the temporary directory itself exists. The folders "nao/existe" are never created, so
    // the path cannot be written whatever the report holds.
    QTemporaryDir dir;
    const QString xlsx = dir.path() + QStringLiteral("/nao/existe/rel.xlsx");
    try {
        GravaPlanilha(Monta(relatorioSintetico(false)), xlsx, {});
        // Reached only when GravaPlanilha returns without throwing; the checks on the message live
        // in the handler.
        FAIL() << "no error";
    } catch (const ErroGravacao &e) {
        EXPECT_EQ(e.caminho(), xlsx);
        EXPECT_TRUE(e.mensagem().contains(xlsx)) << e.mensagem().toStdString();
        for (const char *ingles : {"Usually", "ZIP_", "xlsx file"})
            EXPECT_FALSE(e.mensagem().contains(QLatin1String(ingles))) << e.mensagem().toStdString();
    }
}
