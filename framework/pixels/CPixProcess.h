#pragma once
// The frame of a pixel operation done in steps over a cell grid: each cell's state
// counts its steps done, every cell needs the cell total. A derived process does
// one step of a cell in ComputeCell; the driving operations continue (with progress
// and stopping), process one step, or finish, for a cell, a block, a rectangle or all.
#include "framework/pixels/CPixState.h"

namespace Kalvex {

// Called after each step with the steps just done; false stops the work.
using PixProgressProc = bool (*)(unsigned int steps, void* data);

class CPixProcess : public CPixState {
public:
    CPixProcess();
    CPixProcess(const CPixProcess&) = default;
    CPixProcess& operator=(const CPixProcess&) = default;
    ~CPixProcess() override;

    virtual bool DoProgress(unsigned int steps, PixProgressProc progress, void* data);
    virtual bool ComputeCell(int c, int r, unsigned int& count, bool flag, PixProgressProc progress, void* data);
    virtual bool ContinueCell(int c, int r, unsigned int& count, PixProgressProc progress, void* data);
    virtual unsigned int ProcessCell(int c, int r, bool flag);
    virtual unsigned int FinishCell(int c, int r);
    virtual unsigned int CellDone(int c, int r) const;
    virtual unsigned int CellToDo(int c, int r) const;
    virtual unsigned int CellTotal(int c, int r) const;
    virtual bool ContinueRange(int c, int r, int columns, int rows, unsigned int& count, PixProgressProc progress,
                               void* data);
    virtual unsigned int ProcessRange(int c, int r, int columns, int rows);
    virtual unsigned int FinishRange(int c, int r, int columns, int rows);
    virtual unsigned int RangeDone(int c, int r, int columns, int rows) const;
    virtual unsigned int RangeToDo(int c, int r, int columns, int rows) const;
    virtual unsigned int RangeTotal(int c, int r, int columns, int rows) const;
    virtual bool ContinueAll(unsigned int& count, PixProgressProc progress, void* data);
    virtual unsigned int ProcessAll();
    virtual unsigned int FinishAll();
    virtual unsigned int AllDone() const;
    virtual unsigned int AllToDo() const;
    virtual unsigned int AllTotal() const;
    virtual bool ContinueOther(unsigned int& count, PixProgressProc progress, void* data);
    virtual unsigned int ProcessOther();
    virtual unsigned int FinishOther();
    virtual unsigned int OtherDone() const;
    virtual unsigned int OtherToDo() const;
    virtual unsigned int OtherTotal() const;

    bool Continue(const CRectL& rect, unsigned int& count, PixProgressProc progress, void* data);
    unsigned int Process(const CRectL& rect);
    unsigned int Finish(const CRectL& rect);
    unsigned int Done(const CRectL& rect) const;
    unsigned int ToDo(const CRectL& rect) const;
    unsigned int Total(const CRectL& rect) const;

    unsigned int GetCellTotal() const { return cellTotal; }
    void SetCellTotal(unsigned int total) { cellTotal = total; }

protected:
    unsigned int cellTotal = 0;
};

} // namespace Kalvex
