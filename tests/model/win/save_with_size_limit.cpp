// Windows sets no file-size limit on a process: the helper says so, and
// the test that would use it is skipped there.
int main()
{
    return 4;
}
